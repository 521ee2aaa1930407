// Counts the letter n-grams of text-mode text in a given encoding, block by
// block. A CR that the text-mode rules would drop changes nothing here: it
// breaks a run as the LF after it does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "encodings.h"
#include "ngram_counts.h"
#include "utf8.h"

class NgramCounter {
  public:
    // `length`: 2 or 3.
    NgramCounter(unsigned length, Encoding encoding);
    // Back to nothing counted, keeping its memory, for another piece.
    void restart();
    void add(std::span<const char> text);
    // Ends a piece whose counts go on in the same table: its first and last
    // characters, and no counts; the next piece starts afresh.
    NgramCounts endPiece();
    NgramCounts finish();
    // With triples, after finish(): the pairs of the same text, which the
    // table holds as well (each pair ends one window of three); nothing
    // otherwise.
    NgramCounts pairs() const;

  private:
    void character(char32_t codePoint);
    void unit(char16_t value);
    void symbol(std::uint8_t symbol);
    void addSingleBytes(std::span<const char> text);
    void flushDecoders();
    NgramCounts edges() const;
    void startPiece();

    unsigned length_;  // 2 or 3
    Encoding encoding_;
    std::uint32_t edgeSpan_;  // the number of indexes of length_ - 1 characters
    std::array<std::uint8_t, 256> byteSymbols_{};  // single-byte encodings
    // Counts by the last `length_` characters, a break among them too:
    // kSymbols to the length_-th counters, with no test in the loop.
    std::vector<std::uint64_t> table_;
    std::uint32_t last_ = 0;  // the index of the last length_ - 1 characters
    NgramEdge head_;
    Utf8Decoder utf8_;
    std::optional<unsigned char> heldByte_;  // UTF-16: the first byte of a unit cut off
};
