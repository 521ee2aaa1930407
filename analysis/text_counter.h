// Counts the letters of text-mode text in a given encoding, block by block.
#pragma once

#include <cstdint>
#include <span>

#include "byte_counts.h"
#include "encoding.h"
#include "letter_counts.h"
#include "utf8_counter.h"

class TextCounter {
  public:
    explicit TextCounter(Encoding encoding) : encoding_(encoding) {}
    void add(std::span<const char> text);
    LetterCounts finish();

  private:
    Encoding encoding_;
    ByteCounter bytes_;  // single-byte encodings: one character a byte
    std::uint64_t characters_ = 0;
    Utf8Counter utf8_;
};

// All of a text held in memory.
LetterCounts countText(std::span<const char> text, Encoding encoding);
