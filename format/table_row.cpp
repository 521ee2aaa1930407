/*
 * Prints one result row through the caller's stream, whose number formatting applies.
 */
#include "table_row.h"

std::ostream& operator<<(std::ostream& os, const STAT& stat) {
    return os << stat.letter << '\t' << stat.count << '\t' << static_cast<double>(stat.share);
}
