// The four ciphers and their keys, as values; enciphering and deciphering
// a whole text. Each cipher maps letters (cipher_alphabet.h) and leaves
// every other character, and each letter's case, as it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cipher_alphabet.h"

enum class CipherKind : std::uint8_t { caesar, affine, vigenere, substitution };

std::string_view nameOf(CipherKind kind);
std::optional<CipherKind> cipherKindNamed(std::string_view name);

// Plain letter p becomes p + shift.
struct CaesarKey {
    unsigned shift = 0;
    Alphabet alphabet = Alphabet::full33;
    friend bool operator==(const CaesarKey&, const CaesarKey&) = default;
};
// Plain letter p becomes a p + b; a coprime to the alphabet's size.
struct AffineKey {
    unsigned a = 1;
    unsigned b = 0;
    Alphabet alphabet = Alphabet::full33;
    friend bool operator==(const AffineKey&, const AffineKey&) = default;
};
// The n-th letter is shifted by the n-th letter of the word (а shifts by
// 0), the word repeated; only letters of the alphabet take a place.
struct VigenereKey {
    std::vector<std::uint8_t> word;  // places in the alphabet (of 32: without ё)
    Alphabet alphabet = Alphabet::full33;
    friend bool operator==(const VigenereKey&, const VigenereKey&) = default;
};
// Cipher letter c stands for plain letter plainOf[c], over the 33 letters.
struct SubstitutionKey {
    LetterMap plainOf{};
    friend bool operator==(const SubstitutionKey&, const SubstitutionKey&) = default;
};

using CipherKey = std::variant<CaesarKey, AffineKey, VigenereKey, SubstitutionKey>;

CipherKind kindOf(const CipherKey& key);
// The key as a person reads it: "3", "a=5 b=2", "ключ", or the 33 cipher
// letters and under them the plain letters, as "абв...я=оеа...ж".
std::string describe(const CipherKey& key);
// A Vigenère key word written in Russian letters, or nothing for a word
// with anything else (ё in the 32-letter alphabet included).
std::optional<VigenereKey> vigenereKeyOf(std::string_view word, Alphabet alphabet);

// The maps that decipher, one per place in the period (one but for
// Vigenère), and the ones that encipher.
std::vector<LetterMap> decipheringMaps(const CipherKey& key);
std::vector<LetterMap> encipheringMaps(const CipherKey& key);
// Whether the key's ciphers take ё as a letter (and give it a place).
Alphabet alphabetOf(const CipherKey& key);
// What a key of this kind and size holds: log2 of how many there are
// (Vigenère: of its word's length) in both alphabets, which every search
// of the kind chooses among; a substitution's are of the 33 letters.
double keyBits(const CipherKey& key);

std::string encipher(const CipherKey& key, std::string_view text);
std::string decipher(const CipherKey& key, std::string_view text);
