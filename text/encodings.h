// The encodings that Russian text comes in: one entry each, which the
// option parser, --help, the formats, the counters and the detector read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "letters.h"

// In the order of how common they are: where nothing else tells two apart,
// the earlier one wins.
enum class Encoding : std::uint8_t {
    cp1251,
    utf8,
    koi8r,
    cp866,
    iso8859_5,
    macCyrillic,
    utf16le,
    utf16be,
};

struct EncodingFacts {
    Encoding encoding;
    std::string_view name;   // as --encoding takes it and CSV and JSON show it
    std::string_view alias;  // another name --encoding takes, or none
    const char* iconvName;   // the platform's names for the checks of the table
    unsigned windowsCodePage;
    std::string_view decoderLabel;     // a browser's name of it (TextDecoder's label)
    std::uint8_t Letter::*letterByte;  // each letter's byte; none for UTF-8
    // The bytes beyond ASCII that are symbols Russian text uses (quotes,
    // dashes, №, the no-break space): what the detector does not hold
    // against the encoding.
    std::string_view punctuation;
};

inline constexpr std::array<EncodingFacts, 8> kEncodings = {{
    {Encoding::cp1251, "cp1251", "windows-1251", "CP1251", 1251, "windows-1251", &Letter::cp1251,
     "\x84\x85\x92\x93\x94\x96\x97\xA0\xAB\xB0\xB9\xBB"},
    {Encoding::utf8, "utf-8", "", "UTF-8", 65001, "utf-8", nullptr, ""},
    {Encoding::koi8r, "koi8-r", "", "KOI8-R", 20866, "koi8-r", &Letter::koi8r, "\x9A\x9C"},
    {Encoding::cp866, "cp866", "ibm866", "CP866", 866, "ibm866", &Letter::cp866, "\xF8\xFC\xFF"},
    {Encoding::iso8859_5, "iso-8859-5", "", "ISO-8859-5", 28595, "iso-8859-5", &Letter::iso8859_5,
     "\xA0\xF0"},
    {Encoding::macCyrillic, "mac-cyrillic", "", "MACCYRILLIC", 10007, "x-mac-cyrillic",
     &Letter::macCyrillic, "\xA1\xC7\xC8\xC9\xCA\xD0\xD1\xD2\xD3\xD5\xD7\xDC"},
    // What Windows' Notepad saves as "Unicode", and its other byte order.
    {Encoding::utf16le, "utf-16le", "", "UTF-16LE", 1200, "utf-16le", nullptr, ""},
    {Encoding::utf16be, "utf-16be", "", "UTF-16BE", 1201, "utf-16be", nullptr, ""},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kEncodings.size(); ++i) {
            if (kEncodings[i].encoding != static_cast<Encoding>(i)) {
                return false;
            }
        }
        return true;
    }(),
    "kEncodings is in the order of the enumeration");

constexpr const EncodingFacts& factsOf(Encoding encoding) {
    return kEncodings[static_cast<std::size_t>(encoding)];
}

constexpr bool isSingleByte(Encoding encoding) {
    return factsOf(encoding).letterByte != nullptr;
}

// UTF-16 reads two bytes a unit; its text-mode rules apply to the units.
constexpr bool isUtf16(Encoding encoding) {
    return encoding == Encoding::utf16le || encoding == Encoding::utf16be;
}

constexpr std::string_view encodingName(Encoding encoding) {
    return factsOf(encoding).name;
}

// What --encoding asks for: an encoding, or none for "auto".
struct EncodingChoice {
    std::optional<Encoding> given;  // nothing: detect it
    // With an encoding given: only bytes that leave no doubt overrule it
    // (see decisiveEncoding).
    bool unlessDecisive = false;
    // Detected as a classical cipher's ciphertext (see detectCiphertextEncoding).
    bool ciphertext = false;
};

// The dialogue's, unless told: a Windows program reads Windows-1251, but a
// file that Notepad saved as UTF-8 or "Unicode" shows beyond doubt that it
// is not.
inline constexpr EncodingChoice kWindows1251UnlessDecisive{Encoding::cp1251, true};

inline constexpr std::string_view kAutomaticEncoding = "auto";

// A name or alias above, or "auto", in any case; nothing for another name.
std::optional<EncodingChoice> encodingNamed(std::string_view name);
// Whether `start` begins `name` and is shorter, in either case, as the
// names are matched.
bool beginsIgnoringCase(std::string_view name, std::string_view start);

// "cp1251 (windows-1251), utf-8, ..., auto": for --help and its complaints.
std::string encodingNames();

// For a single-byte encoding: each byte's letter (an index into kLetters),
// or kNotALetter.
using LetterTable = std::array<std::uint8_t, 256>;

constexpr LetterTable letterTableOf(const EncodingFacts& facts) {
    LetterTable table{};
    table.fill(kNotALetter);
    if (facts.letterByte != nullptr) {
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            table[kLetters[i].*facts.letterByte] = static_cast<std::uint8_t>(i);
        }
    }
    return table;
}

inline constexpr std::array<LetterTable, kEncodings.size()> kLetterTables = [] {
    std::array<LetterTable, kEncodings.size()> tables{};
    for (std::size_t i = 0; i < kEncodings.size(); ++i) {
        tables[i] = letterTableOf(kEncodings[i]);
    }
    return tables;
}();

constexpr const LetterTable& letterTable(Encoding encoding) {
    return kLetterTables[static_cast<std::size_t>(encoding)];
}
