/*
 * Builds an encoding's table of 256 code points by asking iconv about each byte alone, or returns
 * nullopt when iconv has no such converter.
 */
#include <iconv.h>

#include "reference.h"

std::optional<std::array<char32_t, 256>> platformCodePoints(Encoding encoding) {
    iconv_t converter = iconv_open("UTF-32LE", factsOf(encoding).iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::array<char32_t, 256> codePoints{};
    for (unsigned byte = 0; byte < codePoints.size(); ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8] = {};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Null buffers put the converter back in its initial state, so a byte that failed leaves
        // nothing behind for the next.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // An entry stays 0 unless the byte gives exactly one UTF-32 unit.
        if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                static_cast<std::size_t>(-1) &&
            sizeof out - outLeft == 4) {
            codePoints[byte] = char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 |
                               char32_t{out[3]} << 24;
        }
    }
    iconv_close(converter);
    return codePoints;
}
