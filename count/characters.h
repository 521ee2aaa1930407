// One decoded character into the counts, as the UTF-8 and UTF-16 counters
// (and their references) count it: a byte-order mark at the text's start is
// no character; any other is one, and a letter where it is one.
#pragma once

#include "letter_counts.h"
#include "letters.h"
#include "utf8.h"

inline void countCharacter(LetterCounts& counts, bool& atTextStart, char32_t codePoint) {
    const bool first = atTextStart;
    atTextStart = false;
    if (first && codePoint == kByteOrderMark) {
        return;
    }
    ++counts.characters;
    if (const std::uint8_t letter = letterOfCodePoint(codePoint); letter != kNotALetter) {
        ++counts.counts[letter];
    }
}
