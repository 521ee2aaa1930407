// Which of the fast paths run. Each vectorised kernel has a plain scalar
// one beside it, the reference it is tested against. LETTERFREQ_KERNEL=scalar
// in the environment forces the scalar ones, so that the tests run both on
// any machine.
#pragma once

enum class Kernel { sse2, scalar };

// The best that the processor and the build have, unless forced; decided
// once for the run.
Kernel activeKernel();

inline bool fastKernels() {
    return activeKernel() != Kernel::scalar;
}
