// Counts the characters and letters of UTF-8 text. A character is a code
// point; each maximal ill-formed subsequence counts as one character, and a
// byte-order mark at the start is none.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "byte_counts.h"
#include "letter_counts.h"
#include "utf8.h"

// Stretches of well-formed text are checked and counted in one pass, a
// chunk of two vectors (32 or 64 bytes) at a time, or a character at a time in plain C++
// (Kernel::scalar); the rest goes through the decoder, which is also the
// reference that the fast count is tested against.
class Utf8Counter {
  public:
    Utf8Counter();
    // Back to nothing counted, keeping its memory, for another piece; a
    // piece that begins after the text's start has no byte-order mark.
    void restart(bool atTextStart);
    void add(std::span<const char> block);
    // Claims now what blocks of up to `block` bytes would claim later.
    void reserve(std::size_t block);
    LetterCounts finish();

  private:
    std::size_t countWellFormed(std::span<const char> text);
    void decode(std::span<const char> bytes);
    void character(char32_t codePoint);

    Utf8Decoder decoder_;
    bool atStart_ = true;  // nothing decoded yet: a byte-order mark would not count
    LetterCounts counts_;
    ByteCounter letterCodes_;  // the letter codes of well-formed stretches
    std::vector<char> codes_;  // a small stretch's codes, before they are counted
};
