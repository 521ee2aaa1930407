// The dialogue's own texts, as Windows-1251 bytes.
#pragma once

#include <string_view>

#include "failure_texts.h"  // the analyser's failures
#include "win1251.h"

inline constexpr auto kPathPrompt = win1251(u8"Введите путь к файлу с текстом: ");
inline constexpr auto kResultsHeading = win1251(u8"Результаты анализа:\n");
inline constexpr auto kContinuePrompt =
    win1251(u8"\nДля выхода с программы введите 0, для продолжения работы - что-нибудь другое: ");
inline constexpr auto kPathTooLong = win1251(u8"Слишком длинный путь к файлу!");
