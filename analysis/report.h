// The results table: a header line and one TAB-separated row per letter.
#pragma once

#include <ostream>

#include "analizator.h"
#include "stat.h"
#include "win1251.h"

inline constexpr auto kTableHeader = win1251(u8"Буква\tЧисло\tДоля %\n");

// letter, TAB, count, TAB, share; no line end.
std::ostream& operator<<(std::ostream& os, const STAT& stat);

// The header, then each entry of `stats` as a row with a line end.
std::ostream& operator<<(std::ostream& os, const Analizator& analizator);
