/*
 * Rewrites byte strings as text for the line editor and back, both ways walking the input one
 * decoded character at a time, or one byte where none decodes.
 */
#include "carried_bytes.h"

#include "utf8.h"

namespace {

constexpr char32_t kFirstCarrier = 0x10FF80;  // of the byte 0x80

}  // namespace

bool isCarrier(char32_t codePoint) {
    return codePoint >= kFirstCarrier && codePoint <= kFirstCarrier + 0x7F;
}

char32_t carrierOf(unsigned char byte) {
    // Needs a byte from 0x80 up: 0xE0 gives U+10FFE0, but 0x41 would give U+10FF41, which
    // isCarrier() rejects.
    return kFirstCarrier + (byte - 0x80U);
}

std::string bytesCarried(std::string_view bytes) {
    std::string carried;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8Decoder::characterAt(bytes.substr(i), codePoint);
        if (length > 0 && !isCarrier(codePoint)) {
            carried += bytes.substr(i, length);
            i += length;
            continue;
        }
        // A carrier already in the input is split as well: U+10FF80, bytes F4 8F BE 80, becomes
        // four carriers, so carriedBytes() restores those four bytes, not a lone 0x80.
        for (const char byte : bytes.substr(i, length > 0 ? length : 1)) {
            appendUtf8(carried, carrierOf(static_cast<unsigned char>(byte)));
        }
        i += length > 0 ? length : 1;
    }
    return carried;
}

std::string carriedBytes(std::string_view edited) {
    std::string bytes;
    for (std::size_t i = 0; i < edited.size();) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8Decoder::characterAt(edited.substr(i), codePoint);
        if (length > 0 && isCarrier(codePoint)) {
            bytes.push_back(static_cast<char>(0x80 + (codePoint - kFirstCarrier)));
        } else {
            bytes += edited.substr(i, length > 0 ? length : 1);
        }
        // At least one byte, or an undecodable one would loop forever.
        i += length > 0 ? length : 1;
    }
    return bytes;
}
