#include "kernel.h"

#include <cstdlib>

namespace {

constexpr const char* kForceVariable = "LETTERFREQ_KERNEL";

Kernel bestKernel() {
#ifdef LETTERFREQ_HAVE_AVX2
    if (__builtin_cpu_supports("avx2")) {
        return Kernel::avx2;
    }
#endif
#if defined(__SSE2__) || defined(_M_X64)
    return Kernel::sse2;
#else
    return Kernel::scalar;
#endif
}

}  // namespace

Kernel chooseKernel(std::string_view forced) {
    const Kernel best = bestKernel();
    Kernel wanted = best;
    if (forced == "scalar") {
        wanted = Kernel::scalar;
    } else if (forced == "sse2") {
        wanted = Kernel::sse2;
    }
    return wanted < best ? wanted : best;
}

Kernel activeKernel() {
    static const Kernel kernel = [] {
        const char* forced = std::getenv(kForceVariable);
        return chooseKernel(forced != nullptr ? forced : "");
    }();
    return kernel;
}
