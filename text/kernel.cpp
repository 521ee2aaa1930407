/*
 * Settles which kernel the run uses, from what the processor and the build offer and what the
 * environment names. chooseKernel decides from its two arguments alone and gives a kernel or a
 * refusal; its answer for the environment is kept in one static. kernelRefusal hands a refusal
 * from there back as text, while activeKernel ends the process on it.
 */
#include "kernel.h"

#include <cstdio>
#include <cstdlib>

#include "simd.h"
#include "translation.h"

namespace {

// In the order of Kernel's values: chooseKernel casts an index here straight to a Kernel, so index
// 2 must stay avx2.
constexpr std::array<std::string_view, kKernels.size()> kKernelNames = {"scalar", "sse2", "avx2",
                                                                        "avx512"};

// The kernel that the environment names: null or empty for none.
const char* kernelNamed() {
    // getenv needs a terminating zero, which a string_view does not promise, hence the string.
    return std::getenv(std::string(kKernelVariable).c_str());
}

const std::variant<Kernel, std::string>& kernelOfTheEnvironment() {
    static const std::variant<Kernel, std::string> choice =
        chooseKernel(kernelNamed(), bestKernel());
    return choice;
}

}  // namespace

Kernel bestKernel() {
    // Widest first, since the first that runs is returned.
    if (processorRunsAvx512()) {
        return Kernel::avx512;
    }
    if (processorRunsAvx2()) {
        return Kernel::avx2;
    }
    return buildHasSse2() ? Kernel::sse2 : Kernel::scalar;
}

std::vector<Kernel> runnableKernels() {
    std::vector<Kernel> kernels;
    for (const Kernel kernel : kKernels) {
        if (kernel <= bestKernel()) {
            kernels.push_back(kernel);
        }
    }
    return kernels;
}

std::variant<Kernel, std::string> chooseKernel(const char* forced, Kernel best) {
    if (forced == nullptr || *forced == '\0') {
        return best;
    }
    const std::string_view name(forced);
    for (std::size_t i = 0; i < kKernelNames.size(); ++i) {
        if (name != kKernelNames[i]) {
            continue;
        }
        // Kernels compare by enum value: with avx2 (2) as best, avx512 (3) is refused and sse2 (1)
        // is returned.
        if (static_cast<Kernel>(i) > best) {
            return filledIn(translated("%s: %s cannot run on this processor"),
                            {kKernelVariable, quoted(name)});
        }
        return static_cast<Kernel>(i);
    }
    std::string valid;
    for (const std::string_view known : kKernelNames) {
        valid += (valid.empty() ? "" : ", ") + std::string(known);
    }
    return filledIn(translated("%s: unknown kernel %s (valid: %s)"),
                    {kKernelVariable, quoted(name), valid});
}

std::string kernelRefusal() {
    // None to give unless one is named: the processor is then not asked
    // until a kernel is wanted (--version wants none).
    const char* forced = kernelNamed();
    if (forced == nullptr || *forced == '\0') {
        return {};
    }
    const auto* refusal = std::get_if<std::string>(&kernelOfTheEnvironment());
    return refusal != nullptr ? *refusal : std::string();
}

Kernel activeKernel() {
    static const Kernel kernel = [] {
        const auto& choice = kernelOfTheEnvironment();
        if (const auto* refusal = std::get_if<std::string>(&choice)) {
            // From any thread, without running destructors under the others.
            std::fprintf(stderr, "%s\n", refusal->c_str());
            // _Exit need not flush the streams.
            std::fflush(stderr);
            std::_Exit(2);
        }
        return std::get<Kernel>(choice);
    }();
    return kernel;
}
