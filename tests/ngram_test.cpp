// The n-gram count against a dictionary of substrings, in every encoding,
// fed in blocks of any size, and its pieces joined in order however small.
#include "ngram_counter.h"

#include <gtest/gtest.h>

#include "reference.h"

#include <algorithm>
#include <random>
#include <string>

#include "text_counter.h"

namespace {

using Dictionary = std::map<std::u32string, std::uint64_t>;

Dictionary dictionaryOf(const NgramCounts& ngrams) {
    return ngramDictionary(ngrams);
}

// A character in the encoding's bytes; '?' where it has none.
std::string encode(char32_t codePoint, Encoding encoding) {
    if (encoding == Encoding::utf8) {
        std::string bytes;
        if (codePoint < 0x80) {
            bytes.push_back(static_cast<char>(codePoint));
        } else {
            bytes.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
        return bytes;
    }
    if (isUtf16(encoding)) {
        const auto high = static_cast<char>(codePoint >> 8);
        const auto low = static_cast<char>(codePoint & 0xFF);
        return encoding == Encoding::utf16be ? std::string{high, low} : std::string{low, high};
    }
    if (codePoint < 0x80) {
        return std::string(1, static_cast<char>(codePoint));
    }
    const LetterTable& letters = letterTable(encoding);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        if (letters[byte] != kNotALetter && kLetters[letters[byte]].codePoint == codePoint) {
            return std::string(1, static_cast<char>(byte));
        }
    }
    return "?";
}

// Words of Russian letters in both cases, with ё, broken by what breaks a
// run: blanks, digits, hyphens, line ends (CR LF too), Latin letters; now
// and then a random byte.
std::string randomText(std::mt19937& random, Encoding encoding, std::size_t characters) {
    static const char32_t breaks[] = {U' ', U'1', U'-', U'\n', U'a', U'Z', U',', U'\r'};
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        const auto pick = random() % 100;
        if (pick < 70) {
            text += encode(kLetters[random() % kLetters.size()].codePoint, encoding);
        } else if (pick < 98) {
            text += encode(breaks[random() % std::size(breaks)], encoding);
        } else {
            text.push_back(static_cast<char>(random()));
        }
    }
    return text;
}

NgramCounts countInBlocks(const std::string& text, Encoding encoding, unsigned n,
                          std::mt19937& random) {
    TextCounter counter(encoding, true, n);
    std::vector<char> decoded(text.size() + kTextModeSlack);
    TextModeDecoder decoder(encoding);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t block = std::min<std::size_t>(1 + random() % 700, text.size() - at);
        counter.add(decoder.view(std::span(text).subspan(at, block)));
        at += block;
    }
    return counter.finish().ngrams;
}

NgramCounts countWhole(const std::string& text, Encoding encoding, unsigned n) {
    const std::vector<char> decoded = decodeTextModeReference(text, encoding);
    return countText(decoded, encoding, n).ngrams;
}

TEST(Ngrams, AgreeWithTheDictionaryOfSubstringsInEveryEncoding) {
    std::mt19937 random(31);
    for (const EncodingFacts& facts : kEncodings) {
        for (const unsigned n : {2u, 3u}) {
            for (int round = 0; round < 6; ++round) {
                const std::string text = randomText(random, facts.encoding, random() % 3000);
                const Dictionary expected = countNgramsReference(text, facts.encoding, n);
                EXPECT_EQ(dictionaryOf(countWhole(text, facts.encoding, n)), expected)
                    << facts.name << " n=" << n << " round " << round;
                // The letters too: with pairs, a single-byte text's letters
                // come from the same table.
                const LetterCounts letters =
                    countText(decodeTextModeReference(text, facts.encoding), facts.encoding, n);
                const LetterCounts reference = countFileReference(text, facts.encoding);
                EXPECT_EQ(letters.counts, reference.counts) << facts.name << " n=" << n;
                EXPECT_EQ(letters.characters, reference.characters) << facts.name << " n=" << n;
                if (!isUtf16(facts.encoding)) {  // view() is for the others
                    EXPECT_EQ(dictionaryOf(countInBlocks(text, facts.encoding, n, random)),
                              expected)
                        << facts.name << " n=" << n << " round " << round << ", in blocks";
                }
            }
        }
    }
}

TEST(Ngrams, RealTextInEachEncoding) {
    const std::u32string verse =
        U"Мой дядя самых честных правил,\r\nКогда не в шутку занемог,\r\n"
        U"Он уважать себя заставил\r\nИ лучше выдумать не мог.\r\n"
        U"Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЛКИ-ПАЛКИ!";
    for (const EncodingFacts& facts : kEncodings) {
        std::string text;
        for (const char32_t c : verse) {
            text += encode(c, facts.encoding);
        }
        for (const unsigned n : {2u, 3u}) {
            const Dictionary expected = countNgramsReference(text, facts.encoding, n);
            ASSERT_EQ(expected.count(n == 2 ? U"ёл" : U"ёлк"), 1u) << facts.name;
            EXPECT_EQ(dictionaryOf(countWhole(text, facts.encoding, n)), expected)
                << facts.name << " n=" << n;
        }
    }
}

TEST(Ngrams, CaseFoldedAndBrokenByAnyOtherCharacter) {
    // "Ёж ЁЖИК-ёж" in Windows-1251: ё stays its own letter, the hyphen breaks.
    const std::string text = "\xA8\xE6 \xA8\xC6\xC8\xCA-\xB8\xE6";
    const Dictionary bigrams = dictionaryOf(countText(text, Encoding::cp1251, 2).ngrams);
    const Dictionary expected = {{U"ёж", 3}, {U"жи", 1}, {U"ик", 1}};
    EXPECT_EQ(bigrams, expected);
    EXPECT_EQ(dictionaryOf(countText(text, Encoding::cp1251, 3).ngrams),
              (Dictionary{{U"ёжи", 1}, {U"жик", 1}}));
}

// Long runs of one byte and of one eight-byte word, which the pair count
// takes in registers, in blocks that end anywhere in them.
TEST(Ngrams, RunsOfRepeatedBytesAndWords) {
    std::mt19937 random(41);
    std::string text;
    for (int run = 0; run < 40; ++run) {
        const std::string unit = run % 2 == 0 ? std::string(1, static_cast<char>(0xE0 + run % 32))
                                              : std::string("\xE0\xE1 \xC0\xE2\xE3\xE4-");
        for (std::size_t i = 1 + random() % 300; i > 0; --i) {
            text += unit;
        }
    }
    for (const unsigned n : {2u, 3u}) {
        const Dictionary expected = countNgramsReference(text, Encoding::cp1251, n);
        for (int round = 0; round < 5; ++round) {
            EXPECT_EQ(dictionaryOf(countInBlocks(text, Encoding::cp1251, n, random)), expected)
                << "n=" << n;
        }
        EXPECT_EQ(countText(text, Encoding::cp1251, n).counts,
                  countFileReference(text, Encoding::cp1251).counts);
    }
}

// The pairs that a count of triples holds are the pairs' own count, edges
// too, in every encoding, whole and in blocks; texts of a character or two
// as well.
TEST(Ngrams, TriplesHoldThePairsOfTheSameText) {
    std::mt19937 random(43);
    for (const EncodingFacts& facts : kEncodings) {
        for (int round = 0; round < 8; ++round) {
            const std::size_t length =
                round < 3 ? static_cast<std::size_t>(round) : random() % 3000;
            const std::string text = randomText(random, facts.encoding, length);
            const std::vector<char> decoded = decodeTextModeReference(text, facts.encoding);
            const NgramCounts pairs = countText(decoded, facts.encoding, 2).ngrams;
            TextCounter triples(facts.encoding, true, 3);
            for (std::size_t at = 0; at < decoded.size();) {
                const std::size_t block =
                    std::min<std::size_t>(1 + random() % 700, decoded.size() - at);
                triples.add(std::span<const char>(decoded).subspan(at, block));
                at += block;
            }
            triples.finish();
            EXPECT_EQ(triples.pairs(), pairs) << facts.name << " round " << round;
        }
    }
    EXPECT_TRUE(TextCounter(Encoding::utf8, true, 2).pairs().empty());
}

// Pieces of one or two characters too, so that a join takes letters from
// three pieces and more.
TEST(Ngrams, PiecesJoinedInOrderAddUpToTheWhole) {
    std::mt19937 random(37);
    for (const Encoding encoding : {Encoding::cp1251, Encoding::utf8, Encoding::utf16le}) {
        for (const unsigned n : {2u, 3u}) {
            for (int round = 0; round < 20; ++round) {
                std::string text = randomText(random, encoding, 200 + random() % 400);
                std::erase(text, '\r');
                const NgramCounts whole = countText(text, encoding, n).ngrams;
                LetterCounts joined;
                for (std::size_t at = 0; at < text.size();) {
                    std::size_t size = std::min<std::size_t>(1 + random() % 9, text.size() - at);
                    const std::size_t cut =
                        at + size == text.size()
                            ? size
                            : lastCleanCut(encoding, std::span(text).subspan(at, size));
                    size = cut == 0 ? text.size() - at : cut;  // no clean cut near: the rest
                    if (isUtf16(encoding) && size % 2 == 1 && at + size < text.size()) {
                        ++size;
                    }
                    TextCounter piece(encoding, at == 0, n);
                    piece.add(std::span(text).subspan(at, size));
                    joined.append(piece.finish());
                    at += size;
                }
                ASSERT_EQ(dictionaryOf(joined.ngrams), dictionaryOf(whole))
                    << encodingName(encoding) << " n=" << n << " round " << round;
            }
        }
    }
}

}  // namespace
