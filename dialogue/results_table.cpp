/*
 * Streams the report in the order that `stats` iterates, flushing after every row with
 * `std::endl`.
 */
#include "results_table.h"

std::ostream& operator<<(std::ostream& os, const Analizator& analizator) {
    os << kTableHeader.view();
    for (auto iLetter = analizator.stats.begin(), iEnd = analizator.stats.end(); iLetter != iEnd;
         ++iLetter) {
        os << *iLetter << std::endl;
    }
    return os;
}
