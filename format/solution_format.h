// A solved ciphertext as the formats write it: what the solver found (its
// kind, key and how sure it is), then the plaintext as it streams.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "letters.h"
#include "sureness.h"
#include "utf8.h"

// What the solver found, in words the formats take as they are.
struct SolutionFacts {
    std::string_view cipher;  // caesar, affine, vigenere or substitution
    std::string_view key;     // "3", "a=5 b=2", "ключ", "абв...я=оеа...ж" (UTF-8)
    // A substitution's key, the cipher letters '=' the plain letters they
    // stand for: the table shows them as two rows.
    bool keyInRows = false;
    unsigned alphabet = kFoldedLetterCount;  // the letters its alphabet has: 33, or 32 without ё
    // How far the plaintext's quadgrams cost more than Russian's, in bits:
    // under about 2 it reads as Russian.
    double excess = 0;
    Sureness sureness = Sureness::none;  // the excess in words (Solution::sureness)
};

// The excess to two decimals, as every format gives it.
double roundedScore(double excess);

// "Шифр: caesar", "Ключ: ...", "Алфавит: ...", "Уверенность: ...", in
// Windows-1251 as the program's other texts, and a blank line before the
// plaintext.
void writeSolutionLines(std::ostream& out, const SolutionFacts& facts);

// The plaintext, UTF-8 that may be cut anywhere between two pieces, in the
// table: written past the conversion of the program's own texts where that
// takes UTF-8 (verbatimTakesUtf8()), so that a UTF-8 console shows every
// character of it; else in Windows-1251, which the console's output turns
// into its own encoding, a character Windows-1251 lacks a '?'.
class PlaintextWriter {
  public:
    explicit PlaintextWriter(bool verbatimUtf8 = false) : verbatimUtf8_(verbatimUtf8) {}
    void write(std::ostream& out, std::string_view utf8);
    void finish(std::ostream& out);

  private:
    void append(char32_t codePoint);
    void flush(std::ostream& out);

    bool verbatimUtf8_;
    Utf8Decoder decoder_;
    std::string bytes_;
};
