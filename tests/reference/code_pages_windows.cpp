#include <windows.h>

#include "reference.h"

std::optional<std::array<char32_t, 256>> platformCodePoints(Encoding encoding) {
    const UINT codePage = factsOf(encoding).windowsCodePage;
    if (IsValidCodePage(codePage) == 0) {
        return std::nullopt;
    }
    std::array<char32_t, 256> codePoints{};
    for (unsigned value = 0; value < codePoints.size(); ++value) {
        const char in = static_cast<char>(value);
        wchar_t out[2] = {};
        // A byte the code page lacks is an error, not a default character.
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, out, 2) == 1) {
            codePoints[value] = out[0];
        }
    }
    return codePoints;
}
