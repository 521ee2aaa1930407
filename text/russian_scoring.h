// How much bytes read in each single-byte encoding look like Russian: the
// detector's last step, once neither a byte-order mark, UTF-16's high bytes
// nor UTF-8's sequences have decided.
#pragma once

#include <cstddef>
#include <span>

#include "encodings.h"

// The single-byte encoding whose reading looks most like Russian; where
// nothing tells them apart, the earlier one in kEncodings.
Encoding mostRussian(std::span<const char> text);

// How Russian the bytes read in one single-byte encoding look, as above:
// the score per letter, in sixteenths of a bit (0 for no letters).
long russianScorePerLetter(std::span<const char> text, Encoding encoding);

// The whole score of the bytes read in one encoding, and its letters, as
// the detection works them out, fed in pieces of `piece` bytes; and the same
// a byte at a time as its rules read, the reference that the two are tested
// against.
struct RussianScore {
    long total = 0;
    long letters = 0;
};
RussianScore russianScore(std::span<const char> text, Encoding encoding, std::size_t piece);
RussianScore russianScoreInSteps(std::span<const char> text, Encoding encoding);
