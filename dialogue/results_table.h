// The results report: the analyser's statistics as the results table.
#pragma once

#include <ostream>

#include "analizator.h"
#include "table_row.h"

// The header, then each entry of `stats` as a row with a line end.
std::ostream& operator<<(std::ostream& os, const Analizator& analizator);
