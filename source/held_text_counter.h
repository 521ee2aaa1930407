// Counts a text held in memory on several threads, with the same result as
// countText: the text is cut where nothing runs across (see lastCleanCut),
// and each piece counted by a counter of its own.
#pragma once

#include <cstddef>
#include <span>

#include "encodings.h"
#include "letter_counts.h"

// Pieces of at least `smallestPiece` bytes, one per thread, `jobs` at most;
// tests make them small, to put the cuts everywhere.
LetterCounts countHeldText(std::span<const char> text, Encoding encoding, unsigned ngramLength,
                           unsigned jobs, std::size_t smallestPiece = std::size_t{16} << 20);
