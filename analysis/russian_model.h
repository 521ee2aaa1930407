// The Russian model of the solver: the cost of each n-gram of one to four
// symbols, -log2 of its probability times kCostScale, in alphabet order
// (cipher_alphabet.h), with word breaks (34 symbols) and letters only (33).
// Made by tools/make_cipher_model.py from Debian's Russian documentation;
// the tables are built into the program.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cipher_alphabet.h"

inline constexpr unsigned kCostScale = 8;
inline constexpr unsigned kLongestModelNgram = 4;

class RussianModel {
  public:
    RussianModel();

    // One byte per n-gram, the first symbol most significant.
    std::span<const std::uint8_t> costs(unsigned length, bool wordBreaks) const;
    // The mean cost of an n-gram of Russian text, as the model expects it.
    double expectedCost(unsigned length, bool wordBreaks) const;
    // Each letter's share among letters, from the letters-only 1-grams.
    const std::array<double, kAlphabetSize>& letterShares() const { return shares_; }

  private:
    std::array<std::array<std::span<const std::uint8_t>, kLongestModelNgram>, 2> tables_;
    std::array<std::array<double, kLongestModelNgram>, 2> expected_{};
    std::array<double, kAlphabetSize> shares_{};
};
