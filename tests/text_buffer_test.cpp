/*
 * Grows one buffer through rising capacities beside a std::string holding the same random
 * characters, then moves it and empties it.
 */
#include "text_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Growth from nothing through the heap into pages and on by remapping keeps
// every character, whatever the steps.
TEST(TextBuffer, GrowingKeepsTheText) {
    std::mt19937 random(3);
    TextBuffer text;
    std::string expected;
    // The sizes fall just below, at and above 1 MiB and 3 MiB, so a step that changes how memory
    // is held is crossed from both sides.
    for (const std::size_t capacity :
         {std::size_t{10}, std::size_t{1000}, std::size_t{(1 << 20) - 1}, std::size_t{1 << 20},
          std::size_t{3 << 20}, std::size_t{(3 << 20) + 1}, std::size_t{37 << 20}}) {
        text.reserve(capacity);
        EXPECT_GE(text.capacity(), capacity);
        while (expected.size() < capacity) {
            expected.push_back(static_cast<char>(random()));
        }
        // Only positions from the old size on are written, so the comparison fails if reserve or
        // resize loses earlier characters.
        const std::size_t kept = text.size();
        text.resize(capacity);
        for (std::size_t i = kept; i < capacity; ++i) {
            text[i] = expected[i];
        }
        ASSERT_EQ(std::string(text.begin(), text.end()), expected) << capacity;
    }
    TextBuffer moved = std::move(text);
    EXPECT_EQ(moved.size(), expected.size());
    EXPECT_EQ(text.size(), 0u);
    EXPECT_EQ(std::string(moved.begin(), moved.end()), expected);
    moved = TextBuffer();
    EXPECT_TRUE(moved.empty());
}

}  // namespace
