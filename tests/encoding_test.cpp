#include "encodings.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "encoding_detector.h"
#include "reference.h"
#include "russian_scoring.h"
#include "text_counter.h"

namespace {

TEST(Encoding, NamesAndAliases) {
    for (const EncodingFacts& facts : kEncodings) {
        const auto named = encodingNamed(facts.name);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->given, facts.encoding);
    }
    EXPECT_EQ(encodingNamed("Windows-1251")->given, Encoding::cp1251);
    EXPECT_EQ(encodingNamed("IBM866")->given, Encoding::cp866);
    EXPECT_EQ(encodingNamed("UTF-8")->given, Encoding::utf8);
    EXPECT_FALSE(encodingNamed("auto")->given);
    EXPECT_FALSE(encodingNamed("latin1"));
    EXPECT_FALSE(encodingNamed(""));
}

// The table of letters puts each encoding's letters where its standard has
// them: а and я, А and Я, ё and Ё.
TEST(Encoding, LetterTablesFromTheTableOfLetters) {
    struct Case {
        Encoding encoding;
        unsigned a, ya, A, YA, yo, YO;
    };
    const Case cases[] = {
        {Encoding::cp1251, 0xE0, 0xFF, 0xC0, 0xDF, 0xB8, 0xA8},
        {Encoding::koi8r, 0xC1, 0xD1, 0xE1, 0xF1, 0xA3, 0xB3},
        {Encoding::cp866, 0xA0, 0xEF, 0x80, 0x9F, 0xF1, 0xF0},
        {Encoding::iso8859_5, 0xD0, 0xEF, 0xB0, 0xCF, 0xF1, 0xA1},
        {Encoding::macCyrillic, 0xE0, 0xDF, 0x80, 0x9F, 0xDE, 0xDD},
    };
    for (const Case& c : cases) {
        const LetterTable& table = letterTable(c.encoding);
        EXPECT_EQ(table[c.a], 0) << encodingName(c.encoding);
        EXPECT_EQ(table[c.ya], 31) << encodingName(c.encoding);
        EXPECT_EQ(table[c.A], 32) << encodingName(c.encoding);
        EXPECT_EQ(table[c.YA], 63) << encodingName(c.encoding);
        EXPECT_EQ(table[c.yo], 64) << encodingName(c.encoding);
        EXPECT_EQ(table[c.YO], 65) << encodingName(c.encoding);
        int letters = 0;
        for (const std::uint8_t letter : table) {
            letters += letter != kNotALetter;
        }
        EXPECT_EQ(letters, 66) << encodingName(c.encoding);
    }
}

// The table of facts written out by hand against the platform's own code
// pages (iconv here, MultiByteToWideChar under Wine): every letter's byte,
// and every byte that the detector takes for a symbol of Russian text.
TEST(Encoding, FactsAgreeWithThePlatformsCodePages) {
    const std::u32string punctuation =
        U"\u00A0\u00AB\u00BB\u2013\u2014\u2026\u2116"
        U"\u201C\u201D\u201E\u2019\u00B0";
    for (const EncodingFacts& facts : kEncodings) {
        if (!isSingleByte(facts.encoding)) {
            continue;
        }
        const auto codePoints = platformCodePoints(facts.encoding);
        ASSERT_TRUE(codePoints) << "the platform has no table of " << facts.name;
        for (const Letter& letter : kLetters) {
            EXPECT_EQ((*codePoints)[letter.*facts.letterByte], letter.codePoint) << facts.name;
        }
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            const bool listed =
                facts.punctuation.find(static_cast<char>(byte)) != std::string_view::npos;
            const bool isPunctuation =
                punctuation.find((*codePoints)[byte]) != std::u32string::npos;
            EXPECT_EQ(listed, isPunctuation) << facts.name << " byte " << byte;
        }
    }
}

TEST(Encoding, SingleByteTextsCountByTheirTables) {
    // "Ёж" and a space in KOI8-R: Ё is B3, ж is D6.
    const LetterCounts counts = countText(std::string_view("\xB3\xD6 "), Encoding::koi8r);
    EXPECT_EQ(counts.characters, 3u);
    EXPECT_EQ(counts.counts[65], 1u);
    EXPECT_EQ(counts.counts[6], 1u);
}

// Clear cases, one per encoding, in lower case, in capitals and short.
TEST(EncodingDetector, ClearCases) {
    struct Case {
        std::string bytes;
        Encoding expected;
    };
    const std::vector<Case> cases = {
        // "привет, мир" in each encoding
        {"\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", Encoding::cp1251},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80",
         Encoding::utf8},
        {"\xD0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2", Encoding::koi8r},
        {"\xAF\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0", Encoding::cp866},
        {"\xDF\xE0\xD8\xD2\xD5\xE2, \xDC\xD8\xE0", Encoding::iso8859_5},
        // "съешь же ещё этих мягких" in Mac Cyrillic: я is DF there
        {"\xF1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xDE \xFD\xF2\xE8\xF5 \xEC\xDF\xE3\xEA\xE8\xF5",
         Encoding::macCyrillic},
        // "ПРИВЕТ МИР" in capitals
        {"\xCF\xD0\xC8\xC2\xC5\xD2 \xCC\xC8\xD0", Encoding::cp1251},
        {"\xF0\xF2\xE9\xF7\xE5\xF4 \xED\xE9\xF2", Encoding::koi8r},
        {"\x8F\x90\x88\x82\x85\x92 \x8C\x88\x90 \x85\xF0", Encoding::cp866},  // with Ё
        {"\xBF\xC0\xB8\xB2\xB5\xC2 \xBC\xB8\xC0", Encoding::iso8859_5},
        // A UTF-8 byte-order mark; ASCII alone, which every encoding reads alike
        {"\xEF\xBB\xBFhello", Encoding::utf8},
        {"hello, world", Encoding::cp1251},
        {"", Encoding::cp1251},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodingName(detectEncoding(c.bytes, true)), encodingName(c.expected)) << c.bytes;
    }
}

// The detection scores each single-byte reading from a table of symbols;
// the rules, a byte at a time, are its reference. Random texts of words in
// both cases (in a third of them nearly all capitals, whose lower-case
// letters cost more), ASCII, symbols that Russian uses and others, fed in
// pieces of every size, so that a word goes on across them.
TEST(EncodingDetector, TheScoresTableIsItsRulesByteByByte) {
    std::mt19937 random(31);
    for (const EncodingFacts& facts : kEncodings) {
        if (!isSingleByte(facts.encoding)) {
            continue;
        }
        const LetterTable& letters = letterTable(facts.encoding);
        std::array<std::vector<char>, 2> letterBytes;  // lower case, capitals
        for (std::size_t byte = 0; byte < letters.size(); ++byte) {
            if (letters[byte] != kNotALetter) {
                letterBytes[kLetters[letters[byte]].upperCase ? 1 : 0].push_back(
                    static_cast<char>(byte));
            }
        }
        for (int round = 0; round < 60; ++round) {
            const unsigned capitalsInTen = round % 3 == 0 ? 9 : 5;
            std::string text;
            while (text.size() < 2000) {
                const unsigned kind = random() % 8;
                if (kind < 5) {
                    const std::vector<char>& inCase = letterBytes[random() % 10 < capitalsInTen];
                    text += inCase[random() % inCase.size()];
                } else if (kind == 5) {
                    text += " ,.\n"[random() % 4];
                } else if (kind == 6 && !facts.punctuation.empty()) {
                    text += facts.punctuation[random() % facts.punctuation.size()];
                } else {
                    text += static_cast<char>(random() % 256);
                }
            }
            const std::size_t piece = 1 + random() % 700;
            const RussianScore fast = russianScore(text, facts.encoding, piece);
            const RussianScore reference = russianScoreInSteps(text, facts.encoding);
            EXPECT_EQ(fast.total, reference.total)
                << facts.name << ", round " << round << ", pieces of " << piece;
            EXPECT_EQ(fast.letters, reference.letters) << facts.name << ", round " << round;
        }
    }
}

}  // namespace
