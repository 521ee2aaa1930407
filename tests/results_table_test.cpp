/*
 * Streams single rows and then a whole analysed table into string streams, and compares the bytes
 * with Windows-1251 literals.
 */
#include "results_table.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Report, RowsWriteLetterCountAndShare) {
    struct Case {
        STAT stat;
        std::string row;
    };
    // Shares go out with six significant digits, so 99.99999f rounds to 100 and 100/2e6 turns to
    // exponent form, 5e-05.
    const Case cases[] = {
        {{'\xE0', 0, 0.0f}, "\xE0\t0\t0"},
        {{'\xC0', 7, 100.0f}, "\xC0\t7\t100"},
        {{'\xB8', 1, 12.5f}, "\xB8\t1\t12.5"},
        {{'\xA8', 1, 100.0f / 3.0f}, "\xA8\t1\t33.3333"},
        {{'\xFF', 1, 100.0f / 2e6f}, "\xFF\t1\t5e-05"},
        {{'\xE5', 12345678901234ull, 99.99999f}, "\xE5\t12345678901234\t100"},
        {{'\xE6', 3, 0.000123456f}, "\xE6\t3\t0.000123456"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        out << c.stat;
        EXPECT_EQ(out.str(), c.row);
    }
}

TEST(Report, TableIsHeaderThenOneLinePerEntry) {
    Analizator analizator;
    std::ostringstream empty;
    empty << analizator;
    EXPECT_EQ(empty.str(), "\xC1\xF3\xEA\xE2\xE0\t\xD7\xE8\xF1\xEB\xEE\t\xC4\xEE\xEB\xFF %\n");

    // Four characters with the space counted in the total: two of E0 give 50 percent, one C0 gives
    // 25.
    analizator.text.assign("\xE0\xE0\xC0 ");
    analizator.analyze();
    std::ostringstream table;
    table << analizator;
    const std::string text = table.str();
    // One header line plus 66 entries, 33 letters in two cases.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 67);
    EXPECT_NE(text.find("%\n\xE0\t2\t50\n\xE1\t0\t0\n"), std::string::npos);
    EXPECT_NE(text.find("\n\xC0\t1\t25\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n\xB8\t0\t0\n\xA8\t0\t0\n"));
}

}  // namespace
