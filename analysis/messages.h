// Failures that the analyser reports to its caller. Each is thrown as a plain
// `char*` pointing at one of these texts; the catcher only reads it.
#pragma once

#include "win1251.h"

inline constexpr auto kOpenFailed = win1251(u8"Ошибка при открытии указанного файла!");
inline constexpr auto kReadFailed = win1251(u8"Ошибка при чтении указанного файла!");
inline constexpr auto kOutOfMemory = win1251(u8"Недостаточно памяти для чтения указанного файла!");

template <std::size_t N>
[[noreturn]] void throwMessage(const Win1251Text<N>& message) {
    throw const_cast<char*>(message.c_str());
}
