/*
 * Converts text between a code page and UTF-16 through the Windows API, passing explicit lengths,
 * so that no terminating null is needed or counted.
 */
#include "windows_text.h"

#include <algorithm>

std::wstring wideFrom(UINT codePage, std::string_view text) {
    // The API reports a length of 0 as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    const int converted = MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), size);
    // Cuts the spare room: in UTF-8 two bytes of é give one unit. A failed conversion gives an
    // empty string.
    wide.resize(static_cast<std::size_t>(std::max(converted, 0)));
    return wide;
}

std::string narrowFrom(UINT codePage, std::wstring_view wide, bool bestFit) {
    if (wide.empty()) {
        return {};
    }
    // UTF-8 has every character, and takes no such flag.
    const DWORD flags = bestFit || codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(wide.size());
    const int needed =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(needed, 0)), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), needed, nullptr, nullptr);
    return text;
}
