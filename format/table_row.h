// The results table's header and rows: letter, TAB, count, TAB, share.
#pragma once

#include <ostream>

#include "stat.h"
#include "table_headings.h"

inline constexpr auto kTableHeader = kHeaderLine<heading::kLetterColumns>;

// One row, with no line end: the letter as its Windows-1251 byte, the count
// in full, the share in %g's six significant digits.
std::ostream& operator<<(std::ostream& os, const STAT& stat);
