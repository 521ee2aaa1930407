// The fast UTF-8 count against the byte-at-a-time decoder, and the
// decoder's own rules on the cases the Unicode standard spells out.
#include "utf8_counter.h"

#include <gtest/gtest.h>

#include "random_utf8.h"
#include "reference.h"

#include <random>
#include <string>

namespace {

LetterCounts fastCount(const std::string& text, std::mt19937& random) {
    Utf8Counter counter;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t block = std::min<std::size_t>(1 + random() % 5000, text.size() - at);
        counter.add(std::string_view(text).substr(at, block));
        at += block;
    }
    return counter.finish();
}

TEST(Utf8Counter, AgreesWithTheDecoderOnRandomText) {
    std::mt19937 random(17);
    for (int round = 0; round < 60; ++round) {
        const unsigned brokenOneIn = round % 3 == 0 ? 0 : round % 3 == 1 ? 50 : 3;
        const std::string text = randomUtf8(random, 1 + random() % 40000, brokenOneIn);
        const LetterCounts expected = countUtf8Reference(text);
        const LetterCounts counted = fastCount(text, random);
        ASSERT_EQ(counted.characters, expected.characters) << round;
        ASSERT_EQ(counted.counts, expected.counts) << round;
    }
}

TEST(Utf8Decoder, IllFormedSequencesAreOneCharacterEach) {
    struct Case {
        std::string bytes;
        std::uint64_t characters;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF\xD0\xB0", 1},  // a byte-order mark at the start is none
        {"\xD0\xB0\xEF\xBB\xBF", 2},  // elsewhere it is one
        {"\x80", 1},                  // a lone continuation
        {"\xD0\xB0\x80\x80", 3},      // two of them after a letter
        {"\xD0", 1},                  // cut off at the end
        {"\xE2\x80", 1},              // a longer one cut off at the end
        {"\xE2\x80"
         "a",
         2},                              // cut off by ASCII
        {"\xC0\x80", 2},                  // overlong: C0 is never in UTF-8
        {"\xE0\x80\x80", 3},              // overlong three-byte form
        {"\xED\xA0\x80", 3},              // a surrogate
        {"\xF4\x90\x80\x80", 4},          // past U+10FFFF
        {"\xF5\x80", 2},                  // F5 is never in UTF-8
        {"\xF0\x9F\x98", 1},              // a four-byte form cut off
        {"\xF0\x9F\x98\x80\xD1\x91", 2},  // an emoji and ё
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countUtf8Reference(c.bytes).characters, c.characters) << c.bytes;
        std::mt19937 random(1);
        EXPECT_EQ(fastCount(c.bytes, random).characters, c.characters) << c.bytes;
    }
    const LetterCounts letters =
        countUtf8Reference(std::string_view("\xD0\x81\xD1\x91\xD0\x90\xD1\x8F\xD0"));
    EXPECT_EQ(letters.counts[65], 1u);  // Ё
    EXPECT_EQ(letters.counts[64], 1u);  // ё
    EXPECT_EQ(letters.counts[32], 1u);  // А
    EXPECT_EQ(letters.counts[31], 1u);  // я
    EXPECT_EQ(letters.characters, 5u);
}

}  // namespace
