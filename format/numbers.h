// Numbers as every format prints them: six significant digits, a point,
// as printf's %g (and the table's stream) writes them, but without a
// locale-aware stream for each.
#pragma once

#include <array>
#include <charconv>
#include <string>

#if !defined(__cpp_lib_to_chars)  // (<charconv> defines it)
#include <cstdio>

// No floating-point to_chars, as in emscripten's libc++; the "C" locale is
// all that WebAssembly has, so %g writes the same digits.
inline std::string decimal(double value) {
    std::array<char, 32> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%.*g", 6, value);
    return length > 0 ? std::string(digits.data(), static_cast<std::size_t>(length))
                      : std::string("nan");
}
#else
inline std::string decimal(double value) {
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::general, 6);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("nan");
}
#endif
