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
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!heldByte_) {
            heldByte_ = byte;
            continue;
        }
        const unsigned first = *heldByte_;
        heldByte_.reset();
        const unsigned second = byte;
        unit(static_cast<char16_t>(bigEndian_ ? (first << 8 | second) : (second << 8 | first)));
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
            character(0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{value} - 0xDC00));
            return;
        }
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
