// Which single-byte encoding a ciphertext of Russian text is in. A
// classical cipher hides the letter pairs that the detector reads (see
// mostRussian), but keeps which bytes are letters, each letter's case and
// every other character.
#pragma once

#include <span>

#include "encodings.h"

// The single-byte encoding whose reading has the fewest bytes that are
// neither letters nor symbols Russian text uses, the fewest changes of case
// inside words and the fewest capitals, as Russian text has them at the
// starts of sentences and names. Where a reading's letter pairs look
// Russian, the text is no ciphertext, and the detector's choice stands.
// Where nothing tells them apart, the earlier one in kEncodings.
Encoding mostCipherLike(std::span<const char> text);
