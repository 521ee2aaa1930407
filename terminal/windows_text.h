// Text between the Windows code pages and UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline constexpr UINT kWindows1251 = 1251;

std::wstring wideFrom(UINT codePage, std::string_view text);
// With `bestFit` false, a character that the code page lacks becomes '?',
// not its look-alike (é as e), which in a file name names another file.
std::string narrowFrom(UINT codePage, std::wstring_view wide, bool bestFit = true);
