// Text in any of the encodings, after the text-mode rules, as UTF-8, block
// by block: what the cipher solver reads and writes. Every character the
// counting sees comes out once: a byte a single-byte encoding has no
// character for, each maximal ill-formed UTF-8 subsequence, an unpaired
// UTF-16 surrogate and a lone last byte are each one U+FFFD, so the output
// is always well-formed; a byte-order mark at the very start is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "code_points.h"
#include "encodings.h"
#include "utf8.h"

// A byte's code point in a single-byte encoding.
constexpr char32_t codePointOf(Encoding encoding, unsigned char byte) {
    return byte < 0x80 ? char32_t{byte}
                       : char32_t{kUpperHalves[static_cast<std::size_t>(encoding)][byte - 0x80]};
}

// The Windows-1251 byte of a code point, or nothing where it has none.
std::optional<unsigned char> cp1251ByteOf(char32_t codePoint);

class Utf8Transcoder {
  public:
    explicit Utf8Transcoder(Encoding encoding) : encoding_(encoding) {}
    // Appends the characters that the bytes end to `out`.
    void feed(std::span<const char> bytes, std::string& out);
    // The end of the text: what was begun is one U+FFFD.
    void finish(std::string& out);

  private:
    void character(char32_t codePoint, std::string& out);
    void unit(char16_t value, std::string& out);

    Encoding encoding_;
    bool atStart_ = true;
    Utf8Decoder utf8_;
    std::optional<unsigned char> heldByte_;  // UTF-16: a unit's first byte
    std::optional<char16_t> highSurrogate_;
};
