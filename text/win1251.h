// The program's texts are written in UTF-8 in the sources and turned into
// Windows-1251 bytes at compile time, so that both GCC and Clang build them
// the same way without an execution-charset option.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "letters.h"

template <std::size_t Capacity>
struct Win1251Text {
    std::array<char, Capacity> bytes{};  // NUL-terminated: Capacity counts the UTF-8 NUL too
    std::size_t size = 0;
    std::array<char, Capacity> utf8Bytes{};  // as written, for a front end that speaks UTF-8

    constexpr std::string_view view() const { return {bytes.data(), size}; }
    constexpr const char* c_str() const { return bytes.data(); }
    constexpr std::string_view utf8() const { return {utf8Bytes.data(), Capacity - 1}; }
};

// Accepts ASCII and the Russian alphabet; anything else fails to compile.
template <std::size_t N>
consteval Win1251Text<N> win1251(const char8_t (&utf8)[N]) {
    Win1251Text<N> text;
    for (std::size_t i = 0; i < N; ++i) {
        text.utf8Bytes[i] = static_cast<char>(utf8[i]);
    }
    for (std::size_t i = 0; i + 1 < N;) {
        const unsigned lead = utf8[i];
        if (lead < 0x80) {
            text.bytes[text.size++] = static_cast<char>(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 2 >= N) {
            throw "only ASCII and Russian letters have a Windows-1251 form here";
        }
        const unsigned codePoint = ((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
        i += 2;
        const std::uint8_t letter = letterOfCodePoint(codePoint);
        if (letter == kNotALetter) {
            throw "only ASCII and Russian letters have a Windows-1251 form here";
        }
        text.bytes[text.size++] = static_cast<char>(kLetters[letter].cp1251);
    }
    return text;
}
