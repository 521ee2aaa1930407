// How Russian the bytes read in one single-byte encoding look, by the
// rules as they read, a byte at a time: what each byte is in the encoding
// (a letter of either case, ASCII, a symbol that Russian uses, another),
// and the Scorer that applies the rules. The detection scores from a table
// made of these rules (russian_scoring.cpp); they stay as its reference.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "encodings.h"

namespace russian_rules {

// What a byte is in one encoding, for the score.
enum class ByteClass : std::uint8_t { ascii, lowerLetter, upperLetter, punctuation, strange };

struct Reading {
    std::array<ByteClass, 256> classes{};
    std::array<std::uint8_t, 256> folded{};  // the letter, а..я then ё
};

// Each byte's class and letter in one encoding, made once.
const Reading& readingIn(Encoding encoding);

// Text in capitals has next to no lower-case letters: each one in it costs.
constexpr int kLowerAmongCapitals = -128;
constexpr long kCapitalsToLower = 4;

// How much the bytes, read in one encoding, look like Russian, as they
// come, a byte at a time as the rules above read: the reference of the
// table that the detection scores with (see TableScorer).
class Scorer {
  public:
    explicit Scorer(const Reading& reading) : reading_(&reading) {}

    void feed(std::span<const char> text) {
        for (const char c : text) {
            step(static_cast<unsigned char>(c));
        }
    }

    long raw() const { return total_; }
    long letters() const { return capitals_ + lower_; }

    long total() const { return withCapitals(total_, capitals_, lower_); }

    // Text in capitals pays for each lower-case letter in it.
    static long withCapitals(long total, long capitals, long lower) {
        return capitals > kCapitalsToLower * lower ? total + kLowerAmongCapitals * lower : total;
    }

  private:
    void step(unsigned char byte);

    const Reading* reading_;  // a pointer, so that a scorer can be moved
    long total_ = 0;
    bool inWord_ = false;
    std::size_t wordLength_ = 0;
    std::uint8_t previousLetter_ = 0;
    ByteClass previousClass_ = ByteClass::ascii;
    long capitals_ = 0;
    long lower_ = 0;
};

}  // namespace russian_rules
