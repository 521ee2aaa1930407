// Sixty-six byte values counted apart from the rest, where a text's letters
// are such: the 64 that adding `shift` brings to C0..FF, and two more.
// Windows-1251's and KOI8-R's letters are (shift 0), ISO 8859-5's (0x10),
// and the UTF-8 count's letter codes. A vector kernel counts only these,
// as bit planes (see count_kernels.h), faster than the table of pairs
// counts every byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct ByteBlock {
    std::uint8_t shift = 0;
    std::array<std::uint8_t, 2> extras{};

    bool holds(unsigned value) const {
        return ((value + shift) & 0xC0) == 0xC0 || value == extras[0] || value == extras[1];
    }
};

// The block that is exactly the wanted bytes, if there is one.
std::optional<ByteBlock> byteBlockOf(const std::array<bool, 256>& wanted);
