// Counts the characters and letters of UTF-8 text. A character is a code
// point; each maximal ill-formed subsequence counts as one character (the
// Unicode standard's practice for U+FFFD substitution), and a byte-order
// mark at the start is none.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "byte_counts.h"
#include "letter_counts.h"

// The plain byte-at-a-time decoder: the reference, and what the fast
// counter falls back to where the text is not plainly well formed.
class Utf8Decoder {
  public:
    void feed(std::span<const char> bytes, LetterCounts& counts);
    // The end of the text: a sequence left unfinished is one character.
    void finish(LetterCounts& counts);
    // Between characters, with nothing begun.
    bool atBoundary() const { return needed_ == 0; }
    bool atStart() const { return atStart_; }
    // A piece of a text that starts later than its start: a byte-order mark
    // there is a character.
    void notAtStart() { atStart_ = false; }

  private:
    void step(unsigned char byte, LetterCounts& counts);
    void character(char32_t codePoint, LetterCounts& counts);

    unsigned needed_ = 0;  // continuation bytes still to come
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
    char32_t codePoint_ = 0;
    bool atStart_ = true;  // nothing decoded yet: a byte-order mark would not count
};

// The fast count, for text in blocks: stretches of well-formed text are
// checked and counted sixteen bytes at a time; the rest goes through the
// decoder.
class Utf8Counter {
  public:
    Utf8Counter();
    // For a piece that begins after the text's start.
    void notAtStart() { decoder_.notAtStart(); }
    // Back to nothing counted, keeping its memory, for another piece.
    void restart(bool atTextStart);
    void add(std::span<const char> block);
    LetterCounts finish();

  private:
    std::size_t countWellFormed(std::span<const char> text);

    Utf8Decoder decoder_;
    LetterCounts counts_;
    ByteCounter letterCodes_;  // a byte per well-formed character's last byte: its letter code
    std::vector<char> codes_;
};

// The whole text through the decoder alone.
LetterCounts countUtf8Reference(std::span<const char> text);
