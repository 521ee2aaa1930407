// A ciphertext as the solver reads it: a bounded sample of its letters in
// alphabet order, with word breaks where the text has words, and the
// n-gram counts of the sample, by their place in a period. A key is scored
// from these counts alone, never by deciphering the text again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cipher_alphabet.h"

struct CipherSample {
    // Letters (0..32) and, where the text has words, kWordBreak for each
    // run of other characters, one at each end too.
    std::vector<std::uint8_t> symbols;
    std::size_t letters = 0;
    bool wordBreaks = false;
    std::array<std::uint32_t, kAlphabetSize> letterCounts{};
};

// The first `maxLetters` letters of UTF-8 text. Its runs of other
// characters count as word breaks unless they are too few, or cut the
// letters into groups of one length (as in "ЖЖЮЮЫ ЭЭЩЮЙ"), which says
// nothing of the words.
CipherSample sampleOf(std::string_view text, std::size_t maxLetters);

// One n-gram of the sample at one place of the period, and how often.
struct TallyEntry {
    std::array<std::uint8_t, 4> symbols{};
    std::array<std::uint8_t, 4> places{};  // each letter's place in the period
    std::uint32_t count = 0;
};

struct NgramTally {
    unsigned length = 0;
    bool wordBreaks = false;
    std::vector<TallyEntry> entries;
    std::uint64_t total = 0;  // n-grams counted
};

// The sample's n-grams (n <= 4) by place in a period of `period` letters
// (at most 255) of the alphabet: ё is no letter of the 32 and takes no place.
NgramTally tallyOf(const CipherSample& sample, unsigned length, unsigned period, Alphabet alphabet);

// The index of an n-gram in the model's table.
inline std::size_t ngramIndex(std::span<const std::uint8_t> symbols, bool wordBreaks) {
    const std::size_t base = wordBreaks ? kSymbolCount : kAlphabetSize;
    std::size_t index = 0;
    for (const std::uint8_t s : symbols) {
        index = index * base + s;
    }
    return index;
}

// The cost of one entry deciphered by the maps, in the model's table.
inline std::uint32_t entryCost(const TallyEntry& entry, unsigned length,
                               std::span<const LetterMap> maps, bool wordBreaks,
                               std::span<const std::uint8_t> costs) {
    std::array<std::uint8_t, 4> plain{};
    for (unsigned i = 0; i < length; ++i) {
        const std::uint8_t s = entry.symbols[i];
        plain[i] = s == kWordBreak ? s : maps[entry.places[i]][s];
    }
    return costs[ngramIndex(std::span(plain).first(length), wordBreaks)];
}

// The sum of the costs of the tally's n-grams deciphered by the maps.
std::uint64_t costOf(const NgramTally& tally, std::span<const LetterMap> maps,
                     std::span<const std::uint8_t> costs);
