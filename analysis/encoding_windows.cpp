/*
 * Builds a table of the characters that the 256 byte values stand for in an encoding, by having
 * Windows convert each byte on its own. An entry stays 0 when the byte does not convert to exactly
 * one UTF-16 unit.
 */
#include <windows.h>

#include "encoding.h"

namespace {

UINT codePage(Encoding encoding) {
    switch (encoding) {
        case Encoding::cp1251:
            return 1251;
        case Encoding::koi8r:
            return 20866;
        case Encoding::cp866:
            return 866;
        case Encoding::iso8859_5:
            return 28595;
        case Encoding::macCyrillic:
            return 10007;
        // Alone, a byte from 0x80 up is not valid UTF-8, so here the upper half of the table stays
        // 0.
        case Encoding::utf8:
            break;
    }
    return CP_UTF8;
}

}  // namespace

std::array<char32_t, 256> platformCodePoints(Encoding encoding) {
    std::array<char32_t, 256> codePoints{};
    for (unsigned byte = 0; byte < codePoints.size(); ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out[2] = {};
        // A byte the code page lacks is an error, not a default character.
        if (MultiByteToWideChar(codePage(encoding), MB_ERR_INVALID_CHARS, &in, 1, out, 2) == 1) {
            codePoints[byte] = out[0];
        }
    }
    return codePoints;
}
