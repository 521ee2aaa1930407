// The dialogue's words for a file that it could not count, which the page
// shows too (in UTF-8), as Windows-1251 bytes.
#pragma once

#include "win1251.h"

inline constexpr auto kOpenFailed = win1251(u8"Ошибка при открытии указанного файла!");
inline constexpr auto kReadFailed = win1251(u8"Ошибка при чтении указанного файла!");
inline constexpr auto kOutOfMemory = win1251(u8"Недостаточно памяти для чтения указанного файла!");
