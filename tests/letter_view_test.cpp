#include "letter_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Report order: а=0, б=1, ..., я=31, А=32, ..., Я=63, ё=64, Ё=65.
constexpr std::size_t a = 0, be = 1, o = 14, A = 32, O = 46, yo = 64, YO = 65;

LetterCounts sampleCounts() {
    LetterCounts counts;
    counts.counts[a] = 3;
    counts.counts[A] = 1;
    counts.counts[be] = 4;
    counts.counts[o] = 2;
    counts.counts[O] = 2;
    counts.counts[yo] = 1;
    counts.counts[YO] = 1;
    counts.characters = 28;  // 14 letters and 14 other characters
    return counts;
}

TEST(LetterView, DefaultIsTheReport) {
    const LetterView view = makeView(sampleCounts(), {});
    ASSERT_EQ(view.rows.size(), 66u);
    EXPECT_EQ(kLetters[view.rows[a].letter].cp1251, 0xE0);
    EXPECT_EQ(kLetters[view.rows[A].letter].cp1251, 0xC0);
    EXPECT_EQ(kLetters[view.rows[YO].letter].cp1251, 0xA8);
    EXPECT_EQ(view.rows[be].count, 4u);
    EXPECT_DOUBLE_EQ(view.rows[be].share, 14.2857);  // 400 / 28, to six digits
    EXPECT_FALSE(view.compared);
}

TEST(LetterView, IgnoreCaseFoldsIntoThirtyThreeRows) {
    const LetterView view = makeView(sampleCounts(), {.ignoreCase = true});
    ASSERT_EQ(view.rows.size(), 33u);
    EXPECT_EQ(kLetters[view.rows[0].letter].cp1251, 0xE0);
    EXPECT_EQ(view.rows[0].count, 4u);  // а and А
    EXPECT_EQ(view.rows[o].count, 4u);
    EXPECT_EQ(kLetters[view.rows[32].letter].cp1251, 0xB8);
    EXPECT_EQ(view.rows[32].count, 2u);  // ё and Ё
}

TEST(LetterView, ShareOfLettersLeavesOtherCharactersOut) {
    const LetterView view = makeView(sampleCounts(), {.share = ShareBase::letters});
    EXPECT_DOUBLE_EQ(view.rows[be].share, 28.5714);
    double sum = 0;
    for (const ViewRow& row : view.rows) {
        sum += row.share;
    }
    EXPECT_NEAR(sum, 100.0f, 1e-4);
}

TEST(LetterView, SortByCountKeepsTheReportOrderOfTies) {
    const LetterView view = makeView(sampleCounts(), {.sort = SortOrder::count});
    ASSERT_EQ(view.rows.size(), 66u);
    const std::vector<unsigned> expected = {0xE1, 0xE0, 0xEE, 0xCE, 0xC0, 0xB8, 0xA8, 0xE2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kLetters[view.rows[i].letter].cp1251, expected[i]) << i;
    }
    EXPECT_EQ(kLetters[view.rows.back().letter].cp1251, 0xDF);  // the last of the zeros, Я
}

TEST(LetterView, ComparisonWithRussian) {
    const LetterView view = makeView(sampleCounts(), {.compare = true});
    ASSERT_TRUE(view.compared);
    ASSERT_EQ(view.rows.size(), 33u);  // folded, shares of letters
    EXPECT_DOUBLE_EQ(view.rows[0].share, 28.5714);
    EXPECT_DOUBLE_EQ(view.rows[0].reference, 8.01);
    EXPECT_DOUBLE_EQ(view.rows[0].difference, 20.5614);  // 28.571428... - 8.01
    EXPECT_DOUBLE_EQ(view.rows[2].difference, -4.54);    // в: none
    EXPECT_DOUBLE_EQ(view.rows[32].reference, 0.04);
    EXPECT_DOUBLE_EQ(view.rows[32].difference, 14.2457);  // 14.285714... - 0.04
    // Folded counts а 4, б 4, о 4, ё 2 of 14: sum n(n-1) = 12+12+12+2.
    ASSERT_TRUE(view.indexOfCoincidence && view.chiSquared);
    EXPECT_DOUBLE_EQ(*view.indexOfCoincidence, 38.0 / (14.0 * 13.0));
    // Pearson's statistic by hand over the reference, which adds up to 100.01.
    double expected = 0;
    const double shares[33] = {8.01, 1.59, 4.54, 1.70,  2.98, 8.45, 0.94, 1.65, 7.35, 1.21, 3.49,
                               4.40, 3.21, 6.70, 10.97, 2.81, 4.73, 5.47, 6.26, 2.62, 0.26, 0.97,
                               0.48, 1.44, 0.73, 0.36,  0.04, 1.90, 1.74, 0.32, 0.64, 2.01, 0.04};
    const double observed[33] = {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    for (int i = 0; i < 33; ++i) {
        const double e = 14.0 * static_cast<float>(shares[i]) / 100.01;
        expected += (observed[i] - e) * (observed[i] - e) / e;
    }
    EXPECT_NEAR(*view.chiSquared, expected, expected * 1e-5);
}

// A text without letters has no figures to compare, not a chi-squared of 0,
// whether it has other characters or none.
TEST(LetterView, TextWithoutLettersHasNothingToCompare) {
    for (const std::uint64_t characters : {0u, 12u}) {
        LetterCounts counts;
        counts.characters = characters;
        const LetterView view = makeView(counts, {.compare = true});
        EXPECT_TRUE(view.compared);
        EXPECT_FALSE(view.chiSquared);
        EXPECT_FALSE(view.indexOfCoincidence);
        for (const ViewRow& row : view.rows) {
            EXPECT_EQ(row.share, 0.0);
            EXPECT_EQ(row.difference, -row.reference);
        }
    }
    LetterCounts one;
    one.counts[a] = 1;
    one.characters = 1;
    EXPECT_TRUE(makeView(one, {.compare = true}).chiSquared);
}

// --top keeps the first K rows of the view as sorted, whatever the shape.
TEST(LetterView, TopKeepsTheFirstRows) {
    const LetterView view = makeView(sampleCounts(), {.sort = SortOrder::count, .top = 3});
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(kLetters[view.rows[0].letter].cp1251, 0xE1);  // б 4
    EXPECT_EQ(kLetters[view.rows[1].letter].cp1251, 0xE0);  // а 3
    EXPECT_EQ(kLetters[view.rows[2].letter].cp1251, 0xEE);  // о 2
    EXPECT_DOUBLE_EQ(view.rows[0].share, 14.2857);          // of all characters still
    const LetterView compared = makeView(sampleCounts(), {.compare = true, .top = 2});
    ASSERT_EQ(compared.rows.size(), 2u);
    EXPECT_EQ(compared.rows[1].count, 4u);  // б, folded, in the alphabet's order
    ASSERT_TRUE(compared.chiSquared);
    EXPECT_EQ(*compared.chiSquared, *makeView(sampleCounts(), {.compare = true}).chiSquared);
    EXPECT_EQ(makeView(sampleCounts(), {.ignoreCase = true, .top = 40}).rows.size(), 33u);
}

}  // namespace
