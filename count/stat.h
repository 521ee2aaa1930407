#pragma once

#include <cstdint>

// The result for one letter.
struct STAT {
    char letter = 0;          // the letter's Windows-1251 code
    std::uint64_t count = 0;  // 64-bit: a 32-bit count wraps on files of a few GiB
    float share = 0;          // count as a percentage of all characters of the text
};
