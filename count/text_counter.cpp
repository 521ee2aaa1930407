#include "text_counter.h"

TextCounter::TextCounter(Encoding encoding, bool atTextStart) : encoding_(encoding) {
    utf8_.restart(atTextStart);
}

void TextCounter::restart(bool atTextStart) {
    bytes_.clear();
    characters_ = 0;
    utf8_.restart(atTextStart);
}

void TextCounter::add(std::span<const char> text) {
    if (!isSingleByte(encoding_)) {
        utf8_.add(text);
    } else {
        bytes_.add(text);
        characters_ += text.size();
    }
}

LetterCounts TextCounter::finish() {
    if (!isSingleByte(encoding_)) {
        return utf8_.finish();
    }
    const ByteCounts bytes = bytes_.counts();
    const LetterTable& letters = letterTable(encoding_);
    LetterCounts counts;
    for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
        if (letters[byte] != kNotALetter) {
            counts.counts[letters[byte]] += bytes[byte];
        }
    }
    counts.characters = characters_;
    return counts;
}

LetterCounts countText(std::span<const char> text, Encoding encoding) {
    TextCounter counter(encoding);
    counter.add(text);
    return counter.finish();
}
