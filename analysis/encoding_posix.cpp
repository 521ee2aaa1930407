/*
 * Asks iconv for the code point of each of the 256 byte values, one at a time, through a converter
 * opened and closed within the call. A byte that iconv refuses, or does not turn into exactly one
 * code point, stays 0, as does the whole table when the converter cannot be opened.
 */
#include <iconv.h>

#include "encoding.h"

namespace {

const char* iconvName(Encoding encoding) {
    switch (encoding) {
        case Encoding::cp1251:
            return "CP1251";
        case Encoding::koi8r:
            return "KOI8-R";
        case Encoding::cp866:
            return "CP866";
        case Encoding::iso8859_5:
            return "ISO-8859-5";
        case Encoding::macCyrillic:
            return "MACCYRILLIC";
        case Encoding::utf8:
            break;
    }
    return "UTF-8";
}

}  // namespace

std::array<char32_t, 256> platformCodePoints(Encoding encoding) {
    std::array<char32_t, 256> codePoints{};
    // Naming the byte order keeps a byte order mark out of the output and fits the assembly by
    // shifts below on any machine.
    iconv_t converter = iconv_open("UTF-32LE", iconvName(encoding));
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return codePoints;
    }
    for (unsigned byte = 0; byte < codePoints.size(); ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8] = {};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Puts the converter back in its initial state, so one byte's outcome cannot affect the
        // next.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                static_cast<std::size_t>(-1) &&
            sizeof out - outLeft == 4) {
            codePoints[byte] =
                static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        }
    }
    iconv_close(converter);
    return codePoints;
}
