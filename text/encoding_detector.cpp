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
#include "utf8.h"

namespace {

// How the bytes read as UTF-8: its multibyte characters, whole, the
// Russian letters among them, and the ill-formed sequences. A sequence that
// the window's end cuts off is none of them.
struct Utf8Reading {
    std::size_t multibyte = 0;
    std::size_t letters = 0;
    std::size_t illFormed = 0;
};

Utf8Reading readAsUtf8(std::span<const char> text) {
    Utf8Reading reading;
    Utf8Decoder decoder;
    decoder.feed(text, [&](char32_t codePoint) {
        if (codePoint == kReplacementCharacter) {
            ++reading.illFormed;
        } else if (codePoint >= 0x80) {
            ++reading.multibyte;
            reading.letters += letterOfCodePoint(codePoint) != kNotALetter ? 1 : 0;
        }
    });
    // U+FFFD written in the text is a well-formed character like any other,
    // which the decoder gives as it gives an ill-formed sequence: each of
    // its three-byte forms decodes to one (no sequence before takes its
    // lead byte, which is no continuation).
    const std::string_view bytes(text.data(), text.size());
    constexpr std::string_view kWrittenReplacement = "\xEF\xBF\xBD";
    for (std::size_t at = bytes.find(kWrittenReplacement); at != std::string_view::npos;
         at = bytes.find(kWrittenReplacement, at + kWrittenReplacement.size())) {
        --reading.illFormed;
        ++reading.multibyte;
    }
    return reading;  // a sequence still open at the end is left out
}

// Ill-formed sequences that well-formed multibyte characters outnumber by
// this much are bytes gone bad in UTF-8 text (a cut download, a bad paste);
// Russian text in a single-byte encoding reads as almost nothing but them.
constexpr std::size_t kWellFormedPerIllFormed = 16;
// A Russian letter in its UTF-8 form hardly ever comes out of Russian text
// in a single-byte encoding: its lead byte D0 or D1 is Р or С, п or я, а
// or б, a dash or box drawing there, and what would have to follow it
// straight away is punctuation, box drawing or a capital. So a few of them
// to each ill-formed sequence are UTF-8 with a stray byte, however short
// the text.
constexpr std::size_t kLettersPerIllFormed = 4;

bool looksLikeUtf8(const Utf8Reading& reading) {
    return reading.multibyte > 0 &&
           (reading.illFormed * kWellFormedPerIllFormed <= reading.multibyte ||
            reading.illFormed * kLettersPerIllFormed <= reading.letters);
}

// UTF-16 without a byte-order mark, by its high bytes: in Russian text
// nearly all are 0x00 (ASCII: blanks, digits, punctuation) or 0x04 (the
// Cyrillic letters), and the low bytes are not.
bool highBytesOfUtf16(std::span<const char> window, std::size_t high) {
    constexpr std::size_t kFewestUnits = 2;
    const std::size_t units = window.size() / 2;
    if (units < kFewestUnits) {
        return false;
    }
    std::size_t highLike = 0;
    std::size_t lowLike = 0;
    for (std::size_t i = 0; i + 1 < window.size(); i += 2) {
        const auto isHighByte = [](char c) { return c == '\0' || c == '\x04'; };
        highLike += isHighByte(window[i + high]) ? 1 : 0;
        lowLike += isHighByte(window[i + 1 - high]) ? 1 : 0;
    }
    return highLike * 8 >= units * 7 && lowLike * 2 < units;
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
    const Utf8Reading reading = readAsUtf8(beforeEndOfText(window));
    if (reading.illFormed == 0 && reading.letters >= kDecisiveLetters) {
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
    if (looksLikeUtf8(readAsUtf8(text))) {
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
