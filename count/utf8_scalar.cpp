// The UTF-8 count's scalar kernel: plain C++ for a build or a processor
// without vectors, each character checked and counted in one step. Eight
// ASCII bytes at a time, a word's top bits at once.
#include <cstdint>

#include "load_word.h"
#include "utf8_chunks.h"

namespace {

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence that the lead byte at text[0]
// opens, or 0 where none does or it is cut off by the end.
std::size_t sequenceLength(const unsigned char* text, std::size_t size) {
    const unsigned char lead = text[0];
    std::size_t length = 0;
    unsigned char lower = 0x80;  // the second byte's range
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lower = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        upper = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lower = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        upper = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    }
    if (length == 0 || length > size || text[1] < lower || text[1] > upper) {
        return 0;
    }
    for (std::size_t at = 2; at < length; ++at) {
        if (!isContinuationByte(text[at])) {
            return 0;
        }
    }
    return length;
}

constexpr std::uint64_t kTopBits = 0x8080808080808080;

}  // namespace

Utf8Stretch countUtf8PairsScalar(const char* data, std::size_t size, std::uint32_t* pairs) {
    const auto* text = reinterpret_cast<const unsigned char*>(data);
    std::size_t at = 0;
    std::uint64_t characters = 0;
    while (at < size) {
        if (at + 8 <= size && (loadWord(data + at) & kTopBits) == 0) {
            at += 8;
            characters += 8;
            continue;
        }
        if (text[at] < 0x80) {
            ++at;
            ++characters;
            continue;
        }
        const std::size_t length = sequenceLength(text + at, size - at);
        if (length == 0) {
            break;
        }
        // A letter's code (see utf8_counter.cpp) in a counter of its own.
        if ((text[at] & 0xFE) == 0xD0) {
            ++pairs[text[at + 1] | ((text[at] & 1U) << 6)];
        }
        at += length;
        ++characters;
    }
    return {at, characters};
}
