// The titles of the table's columns and of its figures, written once in
// UTF-8: the table writer makes its Windows-1251 lines of them at compile
// time, and the page shows them as they are.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "win1251.h"

namespace heading {

inline constexpr std::u8string_view kLetter = u8"Буква";
inline constexpr std::u8string_view kCount = u8"Число";
inline constexpr std::u8string_view kShare = u8"Доля %";
inline constexpr std::u8string_view kReference = u8"В языке %";
// The same column where the comparison is with another text (--compare=FILE).
inline constexpr std::u8string_view kSample = u8"В образце %";
inline constexpr std::u8string_view kDifference = u8"Разница";
inline constexpr std::u8string_view kBigram = u8"Биграмма";
inline constexpr std::u8string_view kTrigram = u8"Триграмма";
inline constexpr std::u8string_view kChiSquared = u8"Хи-квадрат";
inline constexpr std::u8string_view kCoincidence = u8"Индекс совпадений";
inline constexpr std::u8string_view kEncoding = u8"Кодировка";
inline constexpr std::u8string_view kTotal = u8"Итого";
// In place of the comparison's figures where the text has no letters.
inline constexpr std::u8string_view kNoLetters = u8"нет букв для сравнения";
// In place of the index of coincidence where the text has one letter, no pair to draw.
inline constexpr std::u8string_view kOneLetter = u8"одна буква, пар нет";
// The same as kNoLetters where the text has no pairs or triples of letters.
inline constexpr std::u8string_view kNoNgrams = u8"нет сочетаний букв для сравнения";

// A compared table's columns: what a row is, and whose shares it is compared with.
constexpr std::array<std::u8string_view, 5> comparedColumns(std::u8string_view first,
                                                            std::u8string_view reference) {
    return {first, kCount, kShare, reference, kDifference};
}

inline constexpr std::array kLetterColumns = {kLetter, kCount, kShare};
inline constexpr std::array kBigramColumns = {kBigram, kCount, kShare};
inline constexpr std::array kTrigramColumns = {kTrigram, kCount, kShare};
inline constexpr auto kComparedColumns = comparedColumns(kLetter, kReference);
inline constexpr auto kComparedBigramColumns = comparedColumns(kBigram, kReference);
inline constexpr auto kComparedTrigramColumns = comparedColumns(kTrigram, kReference);
inline constexpr auto kSampleColumns = comparedColumns(kLetter, kSample);
inline constexpr auto kSampleBigramColumns = comparedColumns(kBigram, kSample);
inline constexpr auto kSampleTrigramColumns = comparedColumns(kTrigram, kSample);

}  // namespace heading

// UTF-8 text of a size known at compile time, NUL-ended, as win1251() takes it.
template <std::size_t N>
struct Utf8Text {
    char8_t text[N];
};

// The pieces (an array of u8string_view) one after another.
template <const auto& pieces>
consteval auto concatenated() {
    constexpr std::size_t size = [] {
        std::size_t bytes = 1;
        for (const std::u8string_view piece : pieces) {
            bytes += piece.size();
        }
        return bytes;
    }();
    Utf8Text<size> joined{};
    std::size_t at = 0;
    for (const std::u8string_view piece : pieces) {
        for (const char8_t c : piece) {
            joined.text[at++] = c;
        }
    }
    return joined;
}

// The columns as the table's header line has them: a TAB between, a line end after.
template <const auto& columns>
consteval auto headerPieces() {
    std::array<std::u8string_view, 2 * columns.size()> pieces{};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        pieces[2 * i] = columns[i];
        pieces[2 * i + 1] = i + 1 < columns.size() ? u8"\t" : u8"\n";
    }
    return pieces;
}
template <const auto& columns>
inline constexpr auto kHeaderPieces = headerPieces<columns>();

// The pieces, or the columns' header line, in Windows-1251.
template <const auto& pieces>
inline constexpr auto kWin1251Text = win1251(concatenated<pieces>().text);
template <const auto& columns>
inline constexpr auto kHeaderLine = kWin1251Text<kHeaderPieces<columns>>;
