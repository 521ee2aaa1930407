// Which single-byte encoding a ciphertext of Russian text is in. A
// classical cipher hides the letter pairs that the detector reads (see
// mostRussian), but keeps which bytes are letters, each letter's case and
// every other character.
#pragma once

#include <span>
#include <vector>

#include "encodings.h"

// The single-byte encoding whose reading has the fewest bytes that are
// neither letters nor symbols Russian text uses, the fewest changes of case
// inside words and the fewest capitals, as Russian text has them at the
// starts of sentences and names. Where a reading's letter pairs look
// Russian, the text is no ciphertext, and the detector's choice stands.
// Where nothing tells them apart, the earlier one in kEncodings.
Encoding mostCipherLike(std::span<const char> text);

// The readings a ciphertext's solution must choose among, in the order of
// kEncodings: mostCipherLike's alone, but where its reading is in one case
// throughout, every reading in one case throughout that costs no more
// without its capitals. An all-capitals Windows-1251 text is an all-lower-
// case KOI8-R one, the same bytes letters in both: its case tells nothing,
// and the cipher hides the letter pairs that would (a short one may read
// as Russian in either by chance).
std::vector<Encoding> cipherReadings(std::span<const char> text);
