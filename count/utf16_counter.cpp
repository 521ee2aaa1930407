/*
 * Joins bytes into 16-bit units, units into code points, and counts each code point as it
 * completes. An odd byte or a high surrogate at a block's end waits in a member for the next
 * add(), so blocks may be cut anywhere; finish() counts what still waits as replacement
 * characters.
 */
#include "utf16_counter.h"

#include "characters.h"
#include "utf8.h"

void Utf16Counter::restart(bool atTextStart) {
    atStart_ = atTextStart;
    heldByte_.reset();
    highSurrogate_.reset();
    counts_ = LetterCounts();
}

void Utf16Counter::add(std::span<const char> bytes) {
    const auto byteAt = [&](std::size_t i) -> unsigned {
        // Without the cast, a signed char from 0x80 up would sign-extend and overwrite the other
        // byte in the OR.
        return static_cast<unsigned char>(bytes[i]);
    };
    std::size_t at = 0;
    if (heldByte_ && !bytes.empty()) {
        const unsigned first = *heldByte_;
        heldByte_.reset();
        unit(static_cast<char16_t>(bigEndian_ ? (first << 8 | byteAt(0))
                                              : (byteAt(0) << 8 | first)));
        at = 1;
    }
    // Two bytes a unit, in the order of the encoding; a last odd byte waits.
    for (; at + 1 < bytes.size(); at += 2) {
        const unsigned first = byteAt(at);
        const unsigned second = byteAt(at + 1);
        unit(static_cast<char16_t>(bigEndian_ ? (first << 8 | second) : (second << 8 | first)));
    }
    if (at < bytes.size()) {
        heldByte_ = static_cast<unsigned char>(bytes[at]);
    }
}

LetterCounts Utf16Counter::finish() {
    if (highSurrogate_) {
        highSurrogate_.reset();
        character(kReplacementCharacter);
    }
    if (heldByte_) {
        heldByte_.reset();
        character(kReplacementCharacter);
    }
    return counts_;
}

void Utf16Counter::unit(char16_t value) {
    if (highSurrogate_) {
        const char16_t high = *highSurrogate_;
        highSurrogate_.reset();
        if (isLowSurrogate(value)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            character(0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{value} - 0xDC00));
            return;
        }
        // The high surrogate stood alone; `value` is still judged below, so D800 0041 counts two
        // characters.
        character(kReplacementCharacter);
    }
    if (isHighSurrogate(value)) {
        highSurrogate_ = value;
    } else if (isLowSurrogate(value)) {
        character(kReplacementCharacter);
    } else {
        character(value);
    }
}

void Utf16Counter::character(char32_t codePoint) {
    countCharacter(counts_, atStart_, codePoint);
}
