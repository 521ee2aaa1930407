// Numbers as every format prints them: six significant digits, a point,
// as printf's %g (and the table's stream) writes them, but without a
// locale-aware stream for each.
#pragma once

#include <array>
#include <charconv>
#include <string>

inline std::string decimal(double value) {
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::general, 6);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("nan");
}
