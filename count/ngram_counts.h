// Letter n-grams: runs of N consecutive Russian letters, both cases folded
// together (ё its own letter), that no other character breaks. The counts
// of a text's pieces join into the text's: each piece keeps its first and
// last N-1 letters, so that an n-gram across two pieces is counted once,
// where they meet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "letters.h"

inline constexpr unsigned kLongestNgram = 3;

// A character as the n-gram count sees it: a folded letter (its row in a
// folded table, 0..32), or a break.
inline constexpr std::uint8_t kBreak = kFoldedLetterCount;
inline constexpr unsigned kSymbols = kFoldedLetterCount + 1;

// The first or last N-1 characters of a piece, fewer where it has fewer.
struct NgramEdge {
    std::array<std::uint8_t, kLongestNgram - 1> symbols{};
    std::uint8_t size = 0;

    friend bool operator==(const NgramEdge&, const NgramEdge&) = default;
};

struct NgramCounts {
    unsigned length = 0;  // N; 0: no n-grams counted
    // One count per n-gram of folded letters, the first letter most
    // significant: the index of абв is ((0 * 33) + 1) * 33 + 2.
    std::vector<std::uint64_t> counts;
    NgramEdge head;
    NgramEdge tail;

    NgramCounts() = default;
    explicit NgramCounts(unsigned n);

    bool empty() const { return length == 0; }

    // Another text's counts added: nothing runs across.
    NgramCounts& operator+=(const NgramCounts& other);
    // The counts of the text that `next` directly follows: the n-grams
    // across the join are counted too.
    void append(const NgramCounts& next);

    friend bool operator==(const NgramCounts&, const NgramCounts&) = default;
};

// The number of distinct n-grams of length `n`: 33 to the n-th.
std::size_t ngramTableSize(unsigned n);
