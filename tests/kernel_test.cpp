#include "kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

// The kernels' tests run twice in CI, the second time with the scalar
// kernels forced: this tells the two runs apart, and fails where the
// variable is not obeyed.
TEST(Kernel, ForcedByTheEnvironment) {
    const char* forced = std::getenv("LETTERFREQ_KERNEL");
    if (forced != nullptr && std::string_view(forced) == "scalar") {
        EXPECT_EQ(activeKernel(), Kernel::scalar);
        EXPECT_FALSE(fastKernels());
    } else {
#if defined(__SSE2__) || defined(_M_X64)
        EXPECT_EQ(activeKernel(), Kernel::sse2);
#else
        EXPECT_EQ(activeKernel(), Kernel::scalar);
#endif
    }
}

}  // namespace
