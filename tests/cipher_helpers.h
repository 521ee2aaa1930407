// What the cipher solver's tests share: the model, built once, a
// substitution key shuffled by a seed, and the plaintext fixture written in
// an encoding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <string>

#include "cipher_key.h"
#include "encodings.h"
#include "letters.h"
#include "russian_model.h"

inline const RussianModel& model() {
    static const RussianModel kModel;
    return kModel;
}

inline SubstitutionKey shuffledKey(unsigned seed) {
    SubstitutionKey key;
    std::iota(key.plainOf.begin(), key.plainOf.end(), std::uint8_t{0});
    std::mt19937 random(seed);
    std::shuffle(key.plainOf.begin(), key.plainOf.end(), random);
    return key;
}

// The plaintext of the ciphertext fixtures, in UTF-8.
inline std::string plainFixture() {
    std::ifstream file(LETTERFREQ_FIXTURES "/cipher_plain.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// UTF-8 of Russian letters and ASCII in another encoding but UTF-16, the
// letters in capitals where asked.
inline std::string written(const std::string& utf8, Encoding encoding, bool capitals = false) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        const auto next = static_cast<unsigned char>(utf8[++i]);
        std::size_t letter = letterOfCodePoint(((lead & 0x1Fu) << 6) | (next & 0x3Fu));
        if (capitals && !kLetters[letter].upperCase) {
            letter += letter < kFoldedLetterCount - 1 ? kFoldedLetterCount - 1 : 1;
        }
        if (encoding == Encoding::utf8) {
            out.append(utf8Of(kLetters[letter]).data(), 2);
        } else {
            out += static_cast<char>(kLetters[letter].*factsOf(encoding).letterByte);
        }
    }
    return out;
}
