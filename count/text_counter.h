// Counts the letters of text-mode text in a given encoding, block by block.
#pragma once

#include <cstdint>
#include <span>

#include "byte_counts.h"
#include "encodings.h"
#include "letter_counts.h"
#include "utf8_counter.h"

// The counts of pieces of a text add up to the text's when each piece ends
// where nothing runs across: no CR before its end, and in UTF-8 no
// continuation byte after it (see cleanCut).
class TextCounter {
  public:
    // `atTextStart`: the piece is the text's first (in UTF-8, a byte-order
    // mark there is none).
    explicit TextCounter(Encoding encoding, bool atTextStart = true);
    // Back to nothing counted, keeping its memory, for another piece.
    void restart(bool atTextStart);
    void add(std::span<const char> text);
    LetterCounts finish();

  private:
    Encoding encoding_;
    ByteCounter bytes_;  // single-byte encodings: one character a byte
    std::uint64_t characters_ = 0;
    Utf8Counter utf8_;
};

// Whether a text may be cut into pieces between `before` and `after`
// without changing its count: no CR LF pair and no UTF-8 sequence across.
// A byte that is no UTF-8 continuation starts a new character whatever came
// before it, even in ill-formed text.
inline bool cleanCut(Encoding encoding, char before, char after) {
    return before != '\r' &&
           (encoding != Encoding::utf8 || (static_cast<unsigned char>(after) & 0xC0) != 0x80);
}

// All of a text held in memory.
LetterCounts countText(std::span<const char> text, Encoding encoding);
