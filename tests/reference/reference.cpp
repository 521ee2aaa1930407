#include "reference.h"

#include <utility>

#include "utf8.h"

ByteCounts countBytesReference(std::span<const char> text) {
    ByteCounts counts{};
    for (const char c : text) {
        ++counts[static_cast<unsigned char>(c)];
    }
    return counts;
}

std::vector<char> decodeTextModeReference(std::span<const char> file) {
    std::vector<char> text;
    for (std::size_t i = 0; i < file.size() && file[i] != '\x1A'; ++i) {
        const bool crBeforeLf = file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n';
        if (!crBeforeLf) {
            text.push_back(file[i]);
        }
    }
    return text;
}

LetterCounts countUtf8Reference(std::span<const char> text) {
    LetterCounts counts;
    bool first = true;
    const auto character = [&](char32_t codePoint) {
        if (std::exchange(first, false) && codePoint == kByteOrderMark) {
            return;
        }
        ++counts.characters;
        if (const std::uint8_t letter = letterOfCodePoint(codePoint); letter != kNotALetter) {
            ++counts.counts[letter];
        }
    };
    Utf8Decoder decoder;
    decoder.feed(text, character);
    decoder.finish(character);
    return counts;
}

LetterCounts countSingleByteReference(std::span<const char> text, Encoding encoding) {
    LetterCounts counts;
    for (const char c : text) {
        const std::uint8_t letter = letterTable(encoding)[static_cast<unsigned char>(c)];
        if (letter != kNotALetter) {
            ++counts.counts[letter];
        }
    }
    counts.characters = text.size();
    return counts;
}
