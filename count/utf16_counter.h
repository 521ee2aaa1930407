// Counts the characters and letters of UTF-16 text after the text-mode
// rules: a character is a code point; an unpaired surrogate, and a lone byte
// at the end, count as one character each (the U+FFFD they decode to), and
// a byte-order mark at the start is none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "letter_counts.h"

inline bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

class Utf16Counter {
  public:
    explicit Utf16Counter(bool bigEndian) : bigEndian_(bigEndian) {}
    // Back to nothing counted, for another piece; a piece that begins
    // after the text's start has no byte-order mark.
    void restart(bool atTextStart);
    void add(std::span<const char> bytes);
    LetterCounts finish();

  private:
    void unit(char16_t value);
    void character(char32_t codePoint);

    bool bigEndian_;
    bool atStart_ = true;
    std::optional<unsigned char> heldByte_;  // the first byte of a unit cut off
    std::optional<char16_t> highSurrogate_;
    LetterCounts counts_;
};
