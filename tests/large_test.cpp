// Tests that need gigabytes of memory, labelled "large" so that a small
// machine can leave them out: ctest -LE large.
#include <gtest/gtest.h>

#include <cstring>

#include "analizator.h"

namespace {

TEST(Analizator, CountsPastThirtyTwoBits) {
    const std::size_t size = (std::size_t{1} << 32) + 5;
    Analizator analizator;
    analizator.text.resize(size);
    std::memset(analizator.text.data(), '\xE0', size);
    analizator.text[size / 2] = '\xE1';
    analizator.analyze();
    EXPECT_EQ(analizator.stats[0].count, size - 1);
    EXPECT_EQ(analizator.stats[1].count, 1u);
}

}  // namespace
