// Which of the fast paths run. Each vectorised kernel has a plain scalar
// one beside it, the reference it is tested against. LETTERFREQ_KERNEL in
// the environment (scalar, sse2, avx2 or avx512) forces one, so that the
// tests run each on any machine; unset or empty, the run takes the best
// there is. A name that is no kernel, or one that the processor or the
// build cannot run, is refused. The choice is made once, and each layer's
// kernels are a table per kernel of which the run's is picked once (see
// chosenTable).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class Kernel { scalar, sse2, avx2, avx512 };

// Every kernel, slowest first.
inline constexpr std::array<Kernel, 4> kKernels = {Kernel::scalar, Kernel::sse2, Kernel::avx2,
                                                   Kernel::avx512};

inline constexpr std::string_view kKernelVariable = "LETTERFREQ_KERNEL";

// The best that the processor and the build have.
Kernel bestKernel();

// Every kernel up to the best, slowest first: those that this run may use.
std::vector<Kernel> runnableKernels();

// The kernel that `forced` names (null or empty: `best`), or the line that
// refuses it: a kernel above `best` cannot run.
std::variant<Kernel, std::string> chooseKernel(const char* forced, Kernel best);

// Why the environment's kernel cannot be had (empty: it can), for the
// program to say so and end before anything runs.
std::string kernelRefusal();

// The run's kernel. Where the environment's is refused and no one said so
// first, this writes the refusal to standard error and ends the process
// with status 2, so that no test runs silently on another kernel.
Kernel activeKernel();

// The table of the run's kernel among one per kernel (in kKernels' order).
template <typename Table>
const Table& chosenTable(const std::array<Table, kKernels.size()>& tables) {
    return tables[static_cast<std::size_t>(activeKernel())];
}
// Not of a temporary: the table chosen outlives the call.
template <typename Table>
const Table& chosenTable(const std::array<Table, kKernels.size()>&& tables) = delete;
