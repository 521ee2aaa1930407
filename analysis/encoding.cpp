/*
 * Translates between encodings and their names, and gives Russian letters one numbering: 0 to 31
 * for а to я, 32 to 63 for their capitals, 64 and 65 for ё and Ё. The table of a single-byte
 * encoding is made by passing the platform's code point for each byte through that same numbering,
 * so raw bytes and decoded Unicode text agree on the letters.
 */
#include "encoding.h"

#include <cctype>
#include <string>

#include "letter_counts.h"

namespace {

struct NamedChoice {
    std::string_view name;
    std::optional<Encoding> encoding;
};

constexpr std::array<NamedChoice, 9> kNames = {{
    {"cp1251", Encoding::cp1251},
    {"windows-1251", Encoding::cp1251},
    {"utf-8", Encoding::utf8},
    {"koi8-r", Encoding::koi8r},
    {"cp866", Encoding::cp866},
    {"ibm866", Encoding::cp866},
    {"iso-8859-5", Encoding::iso8859_5},
    {"mac-cyrillic", Encoding::macCyrillic},
    {"auto", std::nullopt},
}};

LetterTable tableOf(Encoding encoding) {
    LetterTable table;
    const std::array<char32_t, 256> codePoints = platformCodePoints(encoding);
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        // A byte without a character arrives as code point 0 and so becomes kNotALetter.
        table[byte] = letterOfCodePoint(codePoints[byte]);
    }
    return table;
}

}  // namespace

std::string_view encodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::cp1251:
            return "cp1251";
        case Encoding::utf8:
            return "utf-8";
        case Encoding::koi8r:
            return "koi8-r";
        case Encoding::cp866:
            return "cp866";
        case Encoding::iso8859_5:
            return "iso-8859-5";
        case Encoding::macCyrillic:
            break;
    }
    return "mac-cyrillic";
}

std::optional<EncodingChoice> encodingNamed(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        // tolower takes only values of unsigned char or EOF, and a plain char may be negative.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const NamedChoice& known : kNames) {
        if (lower == known.name) {
            // "auto" gives a choice that is present but holds no encoding, which is not the same
            // as the empty answer for an unknown name.
            return EncodingChoice{known.encoding};
        }
    }
    return std::nullopt;
}

std::uint8_t letterOfCodePoint(char32_t codePoint) {
    if (codePoint >= 0x430 && codePoint <= 0x44F) {
        return static_cast<std::uint8_t>(codePoint - 0x430);  // а..я
    }
    if (codePoint >= 0x410 && codePoint <= 0x42F) {
        // Ж, 0x416, gives 32 + 6 = 38, just 32 above ж.
        return static_cast<std::uint8_t>(32 + codePoint - 0x410);  // А..Я
    }
    if (codePoint == 0x451) {
        return 64;  // ё
    }
    if (codePoint == 0x401) {
        return 65;  // Ё
    }
    return kNotALetter;
}

const LetterTable& letterTable(Encoding encoding) {
    // Made on first use; the platform's tables do not change while it runs.
    static const std::array<LetterTable, kEncodings.size()> tables = [] {
        std::array<LetterTable, kEncodings.size()> all{};
        for (const Encoding each : kEncodings) {
            // UTF-8 keeps a table of zeros, which would read each byte as letter 0, so callers
            // must look up single-byte encodings only.
            if (each != Encoding::utf8) {
                all[static_cast<std::size_t>(each)] = tableOf(each);
            }
        }
        return all;
    }();
    return tables[static_cast<std::size_t>(encoding)];
}
