/*
 * Turns the page's key object into a CipherKey and back, so that a key the solver found can be
 * edited on the page and used to decipher again. On the way in, the kind picks which fields are
 * read; each is checked before a key is built from it, and a bad one throws a Failure under
 * kKeyWhat. On the way out, the fields written are those that the way in reads for the same kind.
 */
#include "page_cipher_key.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "failure_report.h"
#include "letters.h"
#include "translation.h"
#include "utf8.h"

using emscripten::val;

namespace {

// A letter's place in the 33, whatever its case, or kWordBreak for anything else.
std::uint8_t placeOf(char32_t codePoint) {
    const std::uint8_t letter = letterOfCodePoint(codePoint);
    return letter == kNotALetter ? kWordBreak : alphabetIndexOfFolded(kLetters[letter].folded);
}

// A whole number from 0 to below `bound` that the page gave, or a failure.
unsigned numberOf(const val& key, const char* field, unsigned bound, std::string_view title) {
    // A field that is missing or no number becomes -1, which the range check below refuses.
    const double number = key[field].isNumber() ? key[field].as<double>() : -1;
    // Put as a negated test so that NaN, for which each comparison is false, is refused too. With
    // a bound of 33, 32 passes, while 33 and 2.5 fail; the cast below then loses nothing.
    if (!(number >= 0 && number < bound && number == std::floor(number))) {
        throw Failure{std::string(kKeyWhat),
                      std::string(title) + " — целое число от 0 до " + std::to_string(bound - 1)};
    }
    return static_cast<unsigned>(number);
}

// Only the number 32 selects the shorter alphabet; a missing field or another value means all 33
// letters.
Alphabet alphabetFrom(const val& key) {
    return key["alphabet"].isNumber() && key["alphabet"].as<double>() == 32 ? Alphabet::withoutYo32
                                                                            : Alphabet::full33;
}

// The 33 plain letters, in the order of the cipher letters.
LetterMap plainLettersOf(const std::string& plain) {
    std::vector<std::uint8_t> places;
    Utf8Decoder decoder;
    // Characters that are no letters keep their place as kWordBreak, so the letters after them
    // don't shift onto other cipher letters.
    decoder.feed(plain, [&](char32_t codePoint) { places.push_back(placeOf(codePoint)); });
    decoder.finish([&](char32_t) { places.push_back(kWordBreak); });
    // Must come before the loop, which indexes `places` up to kAlphabetSize. Repeated letters
    // pass.
    if (places.size() != kAlphabetSize) {
        throw Failure{std::string(kKeyWhat), "нужны 33 буквы, по одной на каждую букву шифра"};
    }
    LetterMap plainOf{};
    for (std::uint8_t c = 0; c < kAlphabetSize; ++c) {
        if (places[c] == kWordBreak) {
            throw Failure{std::string(kKeyWhat),
                          "у буквы шифра «" + letterOf(c) + "» нет русской буквы"};
        }
        plainOf[c] = places[c];
    }
    return plainOf;
}

}  // namespace

CipherKey keyFrom(CipherKind kind, const val& key) {
    const Alphabet alphabet = alphabetFrom(key);
    const unsigned n = sizeOf(alphabet);
    switch (kind) {
        case CipherKind::caesar:
            return CaesarKey{numberOf(key, "shift", n, "сдвиг"), alphabet};
        case CipherKind::affine: {
            const unsigned a = numberOf(key, "a", n, "a");
            // Without this, two letters could share a cipher letter: with n = 33 and a = 3, places
            // 0 and 11 both multiply to 0 modulo 33. Zero is refused too, as gcd(0, n) is n.
            if (std::gcd(a, n) != 1) {
                throw Failure{std::string(kKeyWhat),
                              "a и " + std::to_string(n) + " должны быть взаимно просты"};
            }
            return AffineKey{a, numberOf(key, "b", n, "b"), alphabet};
        }
        case CipherKind::vigenere: {
            const std::string word = key["word"].isString() ? key["word"].as<std::string>() : "";
            if (auto vigenere = vigenereKeyOf(word, alphabet)) {
                return *std::move(vigenere);
            }
            throw Failure{std::string(kKeyWhat),
                          alphabet == Alphabet::full33
                              ? "ключевое слово — из русских букв"
                              : "ключевое слово — из русских букв, без ё (алфавит из 32 букв)"};
        }
        case CipherKind::substitution:
            return SubstitutionKey{
                plainLettersOf(key["plain"].isString() ? key["plain"].as<std::string>() : "")};
    }
    // Each case above returns or throws, so only a value outside the enumerators gets here.
    throw Failure{std::string(kKeyWhat), translated("no such kind of cipher")};
}

std::string letterOf(std::uint8_t index) {
    const Utf8Letter bytes = utf8Of(kLetters[letterOfAlphabetIndex(index, false)]);
    return {bytes.data(), bytes.size()};
}

val keyObject(const CipherKey& key) {
    val object = val::object();
    object.set("alphabet", sizeOf(alphabetOf(key)));
    if (const auto* caesar = std::get_if<CaesarKey>(&key)) {
        object.set("shift", caesar->shift);
    } else if (const auto* affine = std::get_if<AffineKey>(&key)) {
        object.set("a", affine->a);
        object.set("b", affine->b);
    } else if (std::holds_alternative<VigenereKey>(key)) {
        object.set("word", describe(key));
    } else {
        std::string plain;
        for (const std::uint8_t p : std::get<SubstitutionKey>(key).plainOf) {
            plain += letterOf(p);
        }
        object.set("plain", plain);
    }
    return object;
}
