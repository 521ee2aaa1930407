// Which encoding a Russian text is in, from its first block alone.
#pragma once

#include <span>

#include "encodings.h"

// A UTF-8 byte-order mark, or well-formed UTF-8 with a byte beyond ASCII,
// is UTF-8. Otherwise each single-byte encoding reads the bytes, and the one
// whose reading looks most like Russian wins: letter pairs as Russian has
// them, no letters of one case inside words of the other, few symbols that
// Russian text does not use. Where nothing tells them apart, the more common
// encoding wins (the order of kEncodings).
Encoding detectEncoding(std::span<const char> start);
