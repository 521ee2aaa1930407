// The counts of the 66 letters in a text and its length in characters: all
// that the views and formats need, and what the counts of parts add up to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "byte_counts.h"

// The 66 letters in the order of the report: а..я, А..Я, ё, Ё.
inline constexpr std::array<unsigned char, 66> kReportLetters = [] {
    std::array<unsigned char, 66> letters{};
    std::size_t next = 0;
    for (unsigned code = 0xE0; code <= 0xFF; ++code) {
        letters[next++] = static_cast<unsigned char>(code);
    }
    for (unsigned code = 0xC0; code <= 0xDF; ++code) {
        letters[next++] = static_cast<unsigned char>(code);
    }
    letters[next++] = 0xB8;  // ё
    letters[next++] = 0xA8;  // Ё
    return letters;
}();

struct LetterCounts {
    std::array<std::uint64_t, kReportLetters.size()> counts{};  // in report order
    std::uint64_t characters = 0;

    LetterCounts& operator+=(const LetterCounts& other) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            counts[i] += other.counts[i];
        }
        characters += other.characters;
        return *this;
    }
};

inline LetterCounts lettersOf(const ByteCounts& bytes, std::uint64_t characters) {
    LetterCounts letters;
    for (std::size_t i = 0; i < kReportLetters.size(); ++i) {
        letters.counts[i] = bytes[kReportLetters[i]];
    }
    letters.characters = characters;
    return letters;
}

// The count as a percentage of the total, every step rounded to single
// precision. An empty text has no shares to speak of; 0 reads better than
// the NaN that 0/0 gives.
inline float shareOf(std::uint64_t count, std::uint64_t total) {
    if (total == 0) {
        return 0.0f;
    }
    return static_cast<float>(count) * 100.0f / static_cast<float>(total);
}
