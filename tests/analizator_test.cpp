/*
 * Checks the analyser's reading, counting and shares on short Windows-1251 texts written to
 * temporary files, and on random texts put straight into its buffer. Each test makes its own
 * analyser, gives it a text, and where it looks at the statistics runs analyze() first, since
 * reading alone leaves the old ones. A share is expected to be a percentage of all the characters
 * in the text, not of the letters alone.
 */
#include "analizator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "analizator_helpers.h"
#include "temp_dir.h"

namespace {

TEST(Analizator, StatisticsComeInReportOrder) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("a.txt", "abc").c_str());
    ASSERT_EQ(analizator.analyze().size(), 66u);
    std::vector<unsigned> letters;
    for (const STAT& stat : analizator.stats) {
        letters.push_back(static_cast<unsigned char>(stat.letter));
    }
    // The 32 small letters, the 32 capitals, then ё and Ё, whose codes lie outside both ranges: 66
    // entries, present even though "abc" has none of them.
    std::vector<unsigned> expected;
    for (unsigned code = 0xE0; code <= 0xFF; ++code)
        expected.push_back(code);
    for (unsigned code = 0xC0; code <= 0xDF; ++code)
        expected.push_back(code);
    expected.push_back(0xB8);
    expected.push_back(0xA8);
    EXPECT_EQ(letters, expected);
    for (const STAT& stat : analizator.stats) {
        EXPECT_EQ(stat.count, 0u);
        EXPECT_EQ(stat.share, 0.0f);
    }
}

TEST(Analizator, CaseAndYoAreSeparateLetters) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("e.txt", "\xE5\xA8\xB8").c_str());  // е Ё ё
    analizator.analyze();
    // Compared exactly below, so it has to round to the same float as the analyser's share.
    const float third = 100.0f / 3.0f;
    EXPECT_EQ(entryFor(analizator, 0xE5).count, 1u);
    EXPECT_EQ(entryFor(analizator, 0xB8).count, 1u);
    EXPECT_EQ(entryFor(analizator, 0xA8).count, 1u);
    EXPECT_EQ(entryFor(analizator, 0xC5).count, 0u);
    EXPECT_EQ(entryFor(analizator, 0xE5).share, third);
    EXPECT_EQ(entryFor(analizator, 0xA8).share, third);
}

TEST(Analizator, EveryCharacterCountsInTheShare) {
    TempDir dir;
    Analizator analizator;
    // CR LF reads as one character; 0x1A ends the text before the last letters.
    analizator.readFile(dir.write("t.txt", "\xE0\xE0\r\n1 \x1A\xE0\xE0\xE0").c_str());
    analizator.analyze();
    EXPECT_EQ(textOf(analizator), "\xE0\xE0\n1 ");
    EXPECT_EQ(entryFor(analizator, 0xE0).count, 2u);
    // Two letters among the five characters left, with the line end counted as one: 2 / 5 is 40
    // percent.
    EXPECT_EQ(entryFor(analizator, 0xE0).share, 40.0f);
}

TEST(Analizator, OnlyLettersMakeAHundredPercent) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(
        dir.write("r.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\xB8\xA8").c_str());  // ПриветёЁ
    // Eight different letters and nothing else, so each has 12.5 percent; the tolerance is for
    // rounding in the sum.
    float sum = 0;
    for (const STAT& stat : analizator.analyze()) {
        sum += stat.share;
    }
    EXPECT_NEAR(sum, 100.0f, 1e-4);
}

TEST(Analizator, EmptyTextHasZeroShares) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("empty.txt", "").c_str());
    for (const STAT& stat : analizator.analyze()) {
        EXPECT_EQ(stat.share, 0.0f);
        // Negative zero equals 0.0f, so the line above would let it pass; a NaN from 0 / 0 would
        // already fail there.
        EXPECT_FALSE(std::signbit(stat.share));
    }
}

TEST(Analizator, AnalyzeAgreesWithCountLetterOnRandomTexts) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(42);
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{977}, std::size_t{(1 << 20) + 333}}) {
        Analizator analizator;
        analizator.text.resize(size);
        for (char& c : analizator.text) {
            // About a third of the characters may be any byte; the others are among the 64 codes
            // from 0xC0 to 0xFF, so that letters are plentiful.
            c = static_cast<char>(random() % 3 == 0 ? random() : 0xC0 + random() % 64);
        }
        analizator.analyze();
        const std::vector<STAT> first = analizator.stats;
        // A second run over the same text must replace the counts, not add to them.
        analizator.analyze();
        ASSERT_EQ(analizator.stats.size(), 66u);
        for (std::size_t i = 0; i < first.size(); ++i) {
            const STAT single = analizator.countLetter(first[i].letter);
            EXPECT_EQ(first[i].count, single.count) << size << " " << i;
            EXPECT_EQ(first[i].share, single.share) << size << " " << i;
            EXPECT_EQ(analizator.stats[i].count, first[i].count);
        }
    }
}

TEST(Analizator, NextFileReplacesTheText) {
    TempDir dir;
    Analizator analizator;
    // Much longer than the next text, so that anything left of it would show.
    analizator.readFile(dir.write("long.txt", std::string(5000, '\xE0')).c_str());
    analizator.readFile(dir.write("short.txt", "\xE1\r\n").c_str());
    EXPECT_EQ(textOf(analizator), "\xE1\n");
}

TEST(Analizator, UnopenablePathsChangeNothing) {
    TempDir dir;
    Analizator analizator;
    analizator.readFile(dir.write("good.txt", "\xE0\xE1").c_str());
    analizator.analyze();
    // A missing file, a directory and an empty path must all fail at opening, while the old text
    // and statistics are still whole.
    for (const std::string& path :
         {(dir.path() / "missing.txt").string(), dir.path().string(), std::string()}) {
        EXPECT_EQ(failureOf(analizator, path), ReadFailure::Kind::open) << path;
        EXPECT_EQ(textOf(analizator), "\xE0\xE1") << path;
        ASSERT_EQ(analizator.stats.size(), 66u);
        EXPECT_EQ(analizator.stats[0].count, 1u);
    }
}

}  // namespace
