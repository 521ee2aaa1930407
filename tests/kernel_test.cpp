#include "kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

// The kernels' tests run once per kernel in CI, forced through the
// environment: this fails where the variable is not obeyed.
TEST(Kernel, ForcedByTheEnvironment) {
    const char* forced = std::getenv("LETTERFREQ_KERNEL");
    EXPECT_EQ(activeKernel(), chooseKernel(forced != nullptr ? forced : ""));
    if (forced != nullptr && std::string_view(forced) == "scalar") {
        EXPECT_FALSE(fastKernels());
    }
}

TEST(Kernel, ForcedNoHigherThanTheProcessorHas) {
    const Kernel best = chooseKernel("");
    EXPECT_EQ(chooseKernel("scalar"), Kernel::scalar);
    EXPECT_EQ(chooseKernel("sse2"), best < Kernel::sse2 ? best : Kernel::sse2);
    EXPECT_EQ(chooseKernel("avx2"), best);
    EXPECT_EQ(chooseKernel("no such kernel"), best);
#if defined(__x86_64__) || defined(_M_X64)
    EXPECT_GE(best, Kernel::sse2);  // every x86-64 has SSE2
#endif
}

}  // namespace
