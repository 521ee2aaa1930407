/*
 * Turns blocks of encoded bytes into UTF-8 appended to a string. feed chooses the path by
 * encoding: the UTF-8 decoder, UTF-16 bytes joined into units and units into surrogate pairs, or a
 * table lookup for each byte. What a block leaves half read waits in the members for the next
 * call, so a block may end anywhere, and finish has to come last to flush it.
 */
#include "utf8_transcoder.h"

#include <utility>

namespace {

bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<unsigned char> cp1251ByteOf(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<unsigned char>(codePoint);
    }
    // The letters first, which are nearly all of a Russian text's characters.
    if (const std::uint8_t letter = letterOfCodePoint(codePoint); letter != kNotALetter) {
        return kLetters[letter].cp1251;
    }
    const UpperHalf& upper = kUpperHalves[static_cast<std::size_t>(Encoding::cp1251)];
    for (std::size_t i = 0; i < upper.size(); ++i) {
        // U+FFFD marks a byte that has no character, so it must not match, or it would get that
        // byte. The index counts from 80: the euro sign, at index 8, gives 88.
        if (upper[i] == codePoint && codePoint != kReplacementCharacter) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

void Utf8Transcoder::character(char32_t codePoint, std::string& out) {
    // The exchange stands first so that any first character clears the flag; a later U+FEFF is
    // then kept as text.
    if (std::exchange(atStart_, false) && codePoint == kByteOrderMark) {
        return;
    }
    appendUtf8(out, codePoint);
}

void Utf8Transcoder::unit(char16_t value, std::string& out) {
    if (highSurrogate_) {
        const char16_t high = *std::exchange(highSurrogate_, std::nullopt);
        if (isLow(value)) {
            // For example, D83D DE00: 0x3D << 10 is 0xF400, and 0x10000 + 0xF400 + 0x200 is
            // U+1F600.
            character(0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{value} - 0xDC00),
                      out);
            return;
        }
        // The waiting high surrogate found no partner. The new unit is then looked at afresh, so
        // D83D D83D DE00 gives U+FFFD and U+1F600.
        character(kReplacementCharacter, out);
    }
    if (isHigh(value)) {
        highSurrogate_ = value;
    } else {
        character(isLow(value) ? kReplacementCharacter : char32_t{value}, out);
    }
}

void Utf8Transcoder::feed(std::span<const char> bytes, std::string& out) {
    if (encoding_ == Encoding::utf8) {
        utf8_.feed(bytes, [&](char32_t codePoint) { character(codePoint, out); });
        return;
    }
    if (isUtf16(encoding_)) {
        const bool bigEndian = encoding_ == Encoding::utf16be;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (!heldByte_) {
                heldByte_ = byte;
                continue;
            }
            const unsigned first = *std::exchange(heldByte_, std::nullopt);
            const unsigned second = byte;
            // U+0416 arrives as 04 16 in big-endian order and as 16 04 in little-endian; both give
            // 0x0416.
            unit(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first), out);
        }
        return;
    }
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);  // ASCII is the same in every one of them
            // This path bypasses character, so it has to clear the flag itself.
            atStart_ = false;
        } else {
            character(codePointOf(encoding_, byte), out);
        }
    }
}

void Utf8Transcoder::finish(std::string& out) {
    // Does nothing for the other encodings, whose bytes never reach this decoder.
    utf8_.finish([&](char32_t codePoint) { character(codePoint, out); });
    if (std::exchange(highSurrogate_, std::nullopt)) {
        character(kReplacementCharacter, out);
    }
    // Tests whether a byte is held, not its value, so a held 00 counts too. It follows the
    // surrogate because it came later in the text; both can be pending, giving two U+FFFD.
    if (std::exchange(heldByte_, std::nullopt)) {
        character(kReplacementCharacter, out);
    }
}
