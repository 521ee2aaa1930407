/*
 * Prints the statistics as a tab-separated table, a header and then a row for each entry in stored
 * order.
 */
#include "report.h"

#include "win1251.h"

namespace {

constexpr auto kHeader = win1251(u8"Буква\tЧисло\tДоля %\n");

}  // namespace

// Writes no line end; the table's loop adds it after each row.
std::ostream& operator<<(std::ostream& os, const STAT& stat) {
    return os << stat.letter << '\t' << stat.count << '\t' << static_cast<double>(stat.share);
}

std::ostream& operator<<(std::ostream& os, const Analizator& analizator) {
    os << kHeader.view();
    for (auto iLetter = analizator.stats.begin(), iEnd = analizator.stats.end(); iLetter != iEnd;
         ++iLetter) {
        os << *iLetter << std::endl;
    }
    return os;
}
