// Which of the fast paths run. Each vectorised kernel has a plain scalar
// one beside it, the reference it is tested against. LETTERFREQ_KERNEL in
// the environment (avx2, sse2 or scalar) forces a kernel, or the best below
// it that the processor has, so that the tests run each on any machine.
#pragma once

#include <string_view>

enum class Kernel { scalar, sse2, avx2 };

// The best that the processor and the build have, unless forced; decided
// once for the run.
Kernel activeKernel();

// The kernel that `forced` names (empty: none), limited to what the
// processor and the build have.
Kernel chooseKernel(std::string_view forced);

inline bool fastKernels() {
    return activeKernel() != Kernel::scalar;
}

// Functions of AVX2 code in a build for plain x86-64: the compiler may use
// AVX2 inside them, and they are called only where activeKernel() says so.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define LETTERFREQ_HAVE_AVX2 1
#define LETTERFREQ_AVX2 __attribute__((target("avx2")))
#endif
