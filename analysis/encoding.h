// The encodings that Russian text comes in, by name, and for each
// single-byte one the letter that each byte is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// In the order of how common they are: where nothing else tells two apart,
// the earlier one wins.
enum class Encoding { cp1251, utf8, koi8r, cp866, iso8859_5, macCyrillic };

inline constexpr std::array<Encoding, 6> kEncodings = {
    Encoding::cp1251, Encoding::utf8,      Encoding::koi8r,
    Encoding::cp866,  Encoding::iso8859_5, Encoding::macCyrillic,
};

// "cp1251", "utf-8", "koi8-r", "cp866", "iso-8859-5", "mac-cyrillic".
std::string_view encodingName(Encoding encoding);

// What --encoding asks for: an encoding, or none for "auto".
struct EncodingChoice {
    std::optional<Encoding> encoding;  // nothing: detect it
};

// The names above, "windows-1251", "ibm866" and "auto", in any case;
// nothing for another name.
std::optional<EncodingChoice> encodingNamed(std::string_view name);

// For a single-byte encoding: each byte's letter as an index into the
// report's order (kReportLetters), or kNotALetter.
inline constexpr std::uint8_t kNotALetter = 0xFF;
using LetterTable = std::array<std::uint8_t, 256>;

// The letter of a Unicode code point, as above.
std::uint8_t letterOfCodePoint(char32_t codePoint);

// Built from the platform's own tables of the encoding (iconv, or
// MultiByteToWideChar), once, and kept; none for UTF-8.
const LetterTable& letterTable(Encoding encoding);

// Each byte's code point in a single-byte encoding, from the platform; 0
// for a byte that has none. In the platform's file.
std::array<char32_t, 256> platformCodePoints(Encoding encoding);
