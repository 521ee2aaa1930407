// Every pair of adjacent bytes in a text of a single-byte encoding, in one
// table of 65536 counters: the letter pairs are read from it, and so are
// the bytes, each the first of its pair, the last byte apart. One increment
// a byte, and no look-up before it: the fastest bigram count there is for
// these encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "byte_counts.h"

// Counts every pair of adjacent bytes, eight bytes at a time,
// `previousByte` the byte before the text and then its last (the fast kernels' entry: see
// count_kernels.h). Returns how many bytes it took.
std::size_t countAdjacentPairs(const char* text, std::size_t size, std::uint32_t* pairs,
                               unsigned char& previousByte);

class PairCounter {
  public:
    PairCounter();
    // Back to nothing counted, keeping its memory.
    void clear();
    void add(std::span<const char> block);
    // Ends a piece: the next block has no byte before it.
    void endPiece();
    // Claims now what a long text would claim later.
    void reserve() { folded_.reserve(pairs_.size()); }

    // How often each byte occurs.
    ByteCounts bytes() const;
    // How often byte `first` comes directly before byte `second`.
    std::uint64_t pair(unsigned char first, unsigned char second) const;
    // The first and the last byte of the piece being counted, if it has any.
    std::optional<unsigned char> firstByte() const { return first_; }
    std::optional<unsigned char> lastByte() const { return previous_; }

  private:
    void fold();

    std::vector<std::uint32_t> pairs_;   // by first byte | second byte << 8
    std::vector<std::uint64_t> folded_;  // what pairs_ held before it could wrap
    ByteCounts lastBytes_{};             // each finished piece's last byte
    std::optional<unsigned char> first_;
    std::optional<unsigned char> previous_;
    std::uint64_t sinceFold_ = 0;
};
