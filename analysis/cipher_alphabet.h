// The letters as the ciphers see them: the 33 letters in alphabet order,
// а б в г д е ё ж ... я (ё after е), upper case as lower case. The counts
// (text/letters.h) fold to the order а..я, ё instead; the two meet here
// only. Textbooks also use the 32 letters without ё: then ё is no letter
// of the cipher and stays as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "letters.h"

inline constexpr unsigned kAlphabetSize = 33;
inline constexpr std::uint8_t kYo = 6;  // ё in alphabet order
// The symbol of a run of other characters between letters.
inline constexpr std::uint8_t kWordBreak = kAlphabetSize;
inline constexpr unsigned kSymbolCount = kAlphabetSize + 1;

enum class Alphabet : std::uint8_t { full33, withoutYo32 };

constexpr unsigned sizeOf(Alphabet alphabet) {
    return alphabet == Alphabet::full33 ? 33 : 32;
}

// A letter's place in alphabet order from its folded row in letters.h.
constexpr std::uint8_t alphabetIndexOfFolded(std::uint8_t folded) {
    if (folded == 32) {
        return kYo;
    }
    return folded < kYo ? folded : static_cast<std::uint8_t>(folded + 1);
}

// The letter of a place in alphabet order, as an index into kLetters.
constexpr std::uint8_t letterOfAlphabetIndex(std::uint8_t index, bool upperCase) {
    const std::uint8_t folded = index == kYo  ? std::uint8_t{32}
                                : index < kYo ? index
                                              : static_cast<std::uint8_t>(index - 1);
    if (folded == 32) {
        return upperCase ? std::uint8_t{65} : std::uint8_t{64};
    }
    return upperCase ? static_cast<std::uint8_t>(folded + 32) : folded;
}

// The place in the 33 of a letter of the 32 (which skip ё), and back.
constexpr std::uint8_t fullIndexOf(std::uint8_t shortIndex) {
    return shortIndex < kYo ? shortIndex : static_cast<std::uint8_t>(shortIndex + 1);
}
constexpr std::uint8_t shortIndexOf(std::uint8_t fullIndex) {
    return fullIndex < kYo ? fullIndex : static_cast<std::uint8_t>(fullIndex - 1);
}

// A letter of a cipher's alphabet: ё is one only in the 33.
constexpr bool isCipherLetter(std::uint8_t fullIndex, Alphabet alphabet) {
    return fullIndex < kAlphabetSize && (alphabet == Alphabet::full33 || fullIndex != kYo);
}

// How a cipher turns one letter into another at one place of its period:
// from a letter's place in the 33 to the place of the letter it becomes.
using LetterMap = std::array<std::uint8_t, kAlphabetSize>;
