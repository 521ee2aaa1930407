// The shares that every format prints: correctly rounded to six
// significant digits from the counts, held against an exact reference.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "letter_view.h"
#include "numbers.h"

namespace {

// The share correctly rounded to six significant digits (ties to even),
// from the integers alone and otherwise than the views do: count * 10^10 /
// total is the share in units of 10^-8, then the digits past the sixth are
// dropped with their remainder. For count < 2^30 and a share of 0.001 or more.
std::string exactShare(std::uint64_t count, std::uint64_t total) {
    const std::uint64_t scaled = count * 10'000'000'000u;
    const std::uint64_t units = scaled / total;
    const std::uint64_t remainder = scaled % total;
    int digits = 0;
    for (std::uint64_t rest = units; rest != 0; rest /= 10) {
        ++digits;
    }
    std::uint64_t cut = 1;
    for (int i = 6; i < digits; ++i) {
        cut *= 10;
    }
    std::uint64_t kept = units / cut;
    const std::uint64_t twiceDropped = 2 * ((units % cut) * total + remainder);
    if (twiceDropped > cut * total || (twiceDropped == cut * total && kept % 2 == 1)) {
        ++kept;
    }
    double value = static_cast<double>(kept);
    for (int i = 6; i < digits; ++i) {
        value *= 10;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value / 1e8);
    return text.data();
}

TEST(Shares, CorrectlyRoundedFromTheExactRatio) {
    struct Case {
        std::uint64_t count, total;
        const char* share;
    };
    // Single precision gave 0.650406 and 0.50505 for the first two; double
    // division gives 0.100001 and 1.23457 for the ties 0.1000005 and 1.234575.
    const Case cases[] = {
        {4, 615, "0.650407"},
        {7, 1386, "0.505051"},
        {1'000'005, 1'000'000'000, "0.1"},
        {1'234'575, 100'000'000, "1.23458"},
        {1'234'565, 100'000'000, "1.23456"},
        {1, 3, "33.3333"},
        {2, 3, "66.6667"},
        {1, 1, "100"},
        {0, 7, "0"},
        {0, 0, "0"},
        {1, 1'000'000'000'000'000'000u, "1e-16"},
        {1, 3'000'000'000'000'000'000u, "3.33333e-17"},
        {UINT64_MAX, UINT64_MAX, "100"},
        {UINT64_MAX / 2 + 1, UINT64_MAX, "50"},
        {UINT64_MAX / 3, UINT64_MAX, "33.3333"},
        {999'998'500, 1'000'000'000'000, "0.0999998"},  // a tie, to even
        {9'999'995, 1'000'000'000, "1"},                // 0.9999995, carried into a digit more
    };
    for (const Case& each : cases) {
        EXPECT_EQ(decimal(percentOf(each.count, each.total)), each.share)
            << each.count << " of " << each.total;
    }
    EXPECT_EQ(exactShare(1'234'575, 100'000'000), "1.23458");  // the reference itself

    // Random totals, and totals of twos and fives, whose shares end in a
    // tie at the seventh digit far more often.
    std::mt19937_64 random(615);
    for (int i = 0; i < 200'000; ++i) {
        std::uint64_t total = 0;
        if (i % 2 == 0) {
            total = std::uniform_int_distribution<std::uint64_t>(1, (1u << 30) - 1)(random);
        } else {
            total = 1;
            for (std::uint64_t next = total * (random() % 2 == 0 ? 2 : 5); next < (1u << 30);
                 next = total * (random() % 2 == 0 ? 2 : 5)) {
                total = next;
            }
        }
        const std::uint64_t least = (total + 99'999) / 100'000;
        const std::uint64_t count =
            std::uniform_int_distribution<std::uint64_t>(least, total)(random);
        ASSERT_EQ(decimal(percentOf(count, total)), exactShare(count, total))
            << count << " of " << total;
    }
}

}  // namespace
