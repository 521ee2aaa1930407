#include "encoding_detector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "cipher_encoding.h"
#include "encodings.h"
#include "letters.h"
#include "russian_scoring.h"
#include "utf8_reading.h"

namespace {

// UTF-16 without a byte-order mark, by its high bytes: in Russian text
// nearly all are 0x00 (ASCII: blanks, digits, punctuation) or 0x04 (the
// Cyrillic letters), and the low bytes are not. Both counts only grow, so
// the look stops at the first unit that decides against it (in text of
// any other encoding, within its first few hundred).
bool highBytesOfUtf16(std::span<const char> window, std::size_t high) {
    constexpr std::size_t kFewestUnits = 2;
    const std::size_t units = window.size() / 2;
    if (units < kFewestUnits) {
        return false;
    }
    const auto isHighByte = [](char c) { return c == '\0' || c == '\x04'; };
    std::size_t otherHigh = 0;  // at most an eighth of the units
    std::size_t lowLike = 0;    // fewer than half
    for (std::size_t i = 0; i + 1 < window.size(); i += 2) {
        otherHigh += isHighByte(window[i + high]) ? 0 : 1;
        lowLike += isHighByte(window[i + 1 - high]) ? 1 : 0;
        if (otherHigh * 8 > units || lowLike * 2 >= units) {
            return false;
        }
    }
    return true;
}

// The bytes up to the first 0x1A: where the text ends for every encoding
// but UTF-16, whose letters have such bytes (К is 1A 04 in UTF-16LE).
std::span<const char> beforeEndOfText(std::span<const char> window) {
    if (window.empty()) {
        return window;
    }
    const void* end = std::memchr(window.data(), '\x1A', window.size());
    return end == nullptr ? window
                          : window.first(static_cast<std::size_t>(static_cast<const char*>(end) -
                                                                  window.data()));
}

bool startsWith(std::span<const char> window, std::string_view mark) {
    return window.size() >= mark.size() && std::equal(mark.begin(), mark.end(), window.begin());
}

}  // namespace

bool plainByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7F) || (byte >= '\t' && byte <= '\r');
}

std::size_t detectionStart(std::span<const char> text) {
    const auto found = std::find_if_not(text.begin(), text.end(), plainByte);
    return static_cast<std::size_t>(found - text.begin());
}

namespace {

// A byte-order mark at the text's start, or UTF-16 by its high bytes.
std::optional<Encoding> markedOrUtf16(std::span<const char> window, bool atTextStart) {
    if (atTextStart) {
        if (startsWith(window, "\xEF\xBB\xBF")) {
            return Encoding::utf8;
        }
        if (startsWith(window, "\xFF\xFE")) {
            return Encoding::utf16le;
        }
        if (startsWith(window, "\xFE\xFF")) {
            return Encoding::utf16be;
        }
    }
    if (highBytesOfUtf16(window, 1)) {
        return Encoding::utf16le;
    }
    if (highBytesOfUtf16(window, 0)) {
        return Encoding::utf16be;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Encoding> decisiveEncoding(std::span<const char> window, bool atTextStart) {
    if (const std::optional<Encoding> found = markedOrUtf16(window, atTextStart)) {
        return found;
    }
    if (readsAsUtf8BeyondDoubt(beforeEndOfText(window), kDecisiveLetters)) {
        return Encoding::utf8;
    }
    return std::nullopt;
}

namespace {

Encoding detectWith(std::span<const char> window, bool atTextStart,
                    Encoding (*singleByte)(std::span<const char>)) {
    if (const std::optional<Encoding> found = markedOrUtf16(window, atTextStart)) {
        return *found;
    }
    const std::span<const char> text = beforeEndOfText(window);
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        return Encoding::cp1251;  // ASCII alone: every encoding but UTF-16 reads it alike
    }
    if (readsLikeUtf8(text)) {
        return Encoding::utf8;
    }
    return singleByte(text);
}

}  // namespace

Encoding detectEncoding(std::span<const char> window, bool atTextStart) {
    return detectWith(window, atTextStart, mostRussian);
}

Encoding detectCiphertextEncoding(std::span<const char> window, bool atTextStart) {
    return detectWith(window, atTextStart, mostCipherLike);
}
