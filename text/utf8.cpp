/*
 * Decodes UTF-8 a byte at a time and encodes code points back into it. A lead byte sets how many
 * continuations are due and the bounds of the first, and each accepted continuation widens them to
 * 80..BF again. validUtf8 joins both halves: what the decoder gives, replacements included, is
 * encoded into a new string.
 */
#include "utf8.h"

bool Utf8Decoder::begin(unsigned char lead) {
    // The two-byte case leaves the bounds alone: between characters they are already 80..BF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed_ = 1;
        codePoint_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed_ = 2;
        codePoint_ = lead & 0x0F;
        lower_ = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        upper_ = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed_ = 3;
        codePoint_ = lead & 0x07;
        lower_ = lead == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        upper_ = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return false;
    }
    return true;
}

// codePoint_ may keep its old bits, as begin overwrites it for the next sequence.
void Utf8Decoder::reset() {
    needed_ = 0;
    lower_ = 0x80;
    upper_ = 0xBF;
}

std::size_t Utf8Decoder::characterAt(std::string_view bytes, char32_t& codePoint) {
    Utf8Decoder decoder;
    bool ended = false;
    const auto end = [&](char32_t c) {
        codePoint = c;
        ended = true;
    };
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const auto byte = static_cast<unsigned char>(bytes[length]);
        // Only step's well-formed path: a lead that begins a form, and each
        // continuation within its bounds.
        const bool wellFormed = length == 0 ? byte < 0x80 || Utf8Decoder().begin(byte)
                                            : byte >= decoder.lower_ && byte <= decoder.upper_;
        // Stopping before step keeps its replacements out of the result: U+FFFD comes back only
        // where the bytes spell it, EF BF BD, with length 3. codePoint is left untouched when 0 is
        // returned.
        if (!wellFormed) {
            return 0;
        }
        decoder.step(byte, end);
        if (ended) {
            return length + 1;
        }
    }
    return 0;  // cut short
}

// Expects a code point up to 10FFFF that is no surrogate; neither is checked here.
void appendUtf8(std::string& text, char32_t codePoint) {
    const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        // For example, U+0416: 0x416 >> 6 is 0x10, giving D0, and the low six bits, 0x16, give 96.
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

std::string validUtf8(std::string_view text) {
    std::string valid;
    // Only a first guess: a stray byte becomes the three bytes of U+FFFD, so the result can
    // outgrow the input.
    valid.reserve(text.size());
    Utf8Decoder decoder;
    const auto append = [&](char32_t codePoint) { appendUtf8(valid, codePoint); };
    decoder.feed(text, append);
    // Without this, a sequence cut off by the end of the text would vanish instead of becoming
    // U+FFFD.
    decoder.finish(append);
    return valid;
}
