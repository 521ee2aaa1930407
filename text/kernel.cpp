#include "kernel.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kForceVariable = "LETTERFREQ_KERNEL";
constexpr std::string_view kScalar = "scalar";

Kernel bestKernel() {
#if defined(__SSE2__) || defined(_M_X64)
    return Kernel::sse2;
#else
    return Kernel::scalar;
#endif
}

}  // namespace

Kernel activeKernel() {
    static const Kernel kernel = [] {
        const char* forced = std::getenv(kForceVariable.data());
        return forced != nullptr && forced == kScalar ? Kernel::scalar : bestKernel();
    }();
    return kernel;
}
