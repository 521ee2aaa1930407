// The counts of the 66 letters in a text and its length in characters: all
// that the views and formats need, and what the counts of parts add up to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "letters.h"
#include "ngram_counts.h"

struct LetterCounts {
    std::array<std::uint64_t, kLetterCount> counts{};  // in the order of kLetters
    std::uint64_t characters = 0;
    NgramCounts ngrams;  // when they were asked for

    // Another text's counts added.
    LetterCounts& operator+=(const LetterCounts& other) {
        addLetters(other);
        ngrams += other.ngrams;
        return *this;
    }
    // The counts of the text that `next`, a piece of the same text, directly
    // follows: for the letters the same sum, and n-grams across the join.
    void append(const LetterCounts& next) {
        addLetters(next);
        ngrams.append(next.ngrams);
    }
    friend bool operator==(const LetterCounts&, const LetterCounts&) = default;

    // Another text's counts added, each sum checked: where a sum would not
    // fit in 64 bits, or the two have n-grams of different lengths (or only
    // one has them), nothing changes and the reason comes back, in the
    // user's language. `first`: this holds no text's counts yet, and takes
    // the other's n-grams.
    std::optional<std::string> addChecked(const LetterCounts& other, bool first);

  private:
    void addLetters(const LetterCounts& other) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            counts[i] += other.counts[i];
        }
        characters += other.characters;
    }
};

// The count as a percentage of the total, every step rounded to single
// precision: the dialogue's own table (STAT) has always shown these, and
// keeps them; the views round correctly (percentOf). An empty text has no
// shares to speak of; 0 reads better than the NaN that 0/0 gives.
inline float shareOf(std::uint64_t count, std::uint64_t total) {
    if (total == 0) {
        return 0.0f;
    }
    return static_cast<float>(count) * 100.0f / static_cast<float>(total);
}
