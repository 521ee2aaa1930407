// The dialogue's own texts, as Windows-1251 bytes.
#pragma once

#include <string_view>

#include "win1251.h"

inline constexpr auto kPathPrompt = win1251(u8"Введите путь к файлу с текстом: ");
inline constexpr auto kResultsHeading = win1251(u8"Результаты анализа:\n");
inline constexpr auto kContinuePrompt =
    win1251(u8"\nДля выхода с программы введите 0, для продолжения работы - что-нибудь другое: ");
inline constexpr auto kPathTooLong = win1251(u8"Слишком длинный путь к файлу!");

// The dialogue's words for the analyser's failures.
inline constexpr auto kOpenFailed = win1251(u8"Ошибка при открытии указанного файла!");
inline constexpr auto kReadFailed = win1251(u8"Ошибка при чтении указанного файла!");
inline constexpr auto kOutOfMemory = win1251(u8"Недостаточно памяти для чтения указанного файла!");
