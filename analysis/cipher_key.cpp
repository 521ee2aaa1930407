/*
 * Turns cipher keys into letter maps, and prints, parses and measures the keys. Each kind is
 * expressed as forward maps, one per place of the period, and deciphering inverts them; a
 * substitution key goes the other way, being a deciphering map that is inverted to encipher. The
 * maps span all 33 letters even when the cipher works in 32, so the two numberings are converted
 * while a map is made, and code that applies one needs no knowledge of the alphabet.
 */
#include "cipher_key.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "letter_stream.h"
#include "utf8.h"

namespace {

// In the order of CipherKind: nameOf indexes by the enum's value and cipherKindNamed turns a
// position back into it.
constexpr std::array<std::string_view, 4> kKindNames = {"caesar", "affine", "vigenere",
                                                        "substitution"};

std::string utf8OfIndex(std::uint8_t index) {
    const Utf8Letter bytes = utf8Of(kLetters[letterOfAlphabetIndex(index, false)]);
    return {bytes.data(), bytes.size()};
}

// The map of a cipher that takes plain letter p to (a p + b) mod n over
// the alphabet: its inverse deciphers.
LetterMap affineMap(unsigned a, unsigned b, Alphabet alphabet) {
    LetterMap map{};
    // Starting from the identity keeps ё mapped to itself in the 32-letter alphabet, where the
    // loop below does not write its entry.
    std::iota(map.begin(), map.end(), std::uint8_t{0});
    const unsigned n = sizeOf(alphabet);
    for (unsigned p = 0; p < n; ++p) {
        // With a = 5, b = 2 and n = 33, letter 10 gives 52 mod 33 = 19.
        const auto c = static_cast<std::uint8_t>((a * p + b) % n);
        if (alphabet == Alphabet::full33) {
            map[p] = c;
        } else {
            // The sum is done in the 32 and both ends are then widened to the 33. With a shift of
            // 1, е (5) gives 6, which widens to 7, so е becomes ж and passes over ё.
            map[fullIndexOf(static_cast<std::uint8_t>(p))] = fullIndexOf(c);
        }
    }
    return map;
}

// A full inverse needs a permutation, which an affine map is only if its multiplier is coprime to
// the alphabet's size. Where two letters share an image the later one wins, and a place that no
// letter maps to keeps 0, the letter а.
LetterMap inverseOf(const LetterMap& map) {
    LetterMap inverse{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        inverse[map[i]] = static_cast<std::uint8_t>(i);
    }
    return inverse;
}

std::vector<LetterMap> forwardMaps(const CipherKey& key) {
    struct Maps {
        std::vector<LetterMap> operator()(const CaesarKey& k) const {
            return {affineMap(1, k.shift, k.alphabet)};
        }
        std::vector<LetterMap> operator()(const AffineKey& k) const {
            return {affineMap(k.a, k.b, k.alphabet)};
        }
        std::vector<LetterMap> operator()(const VigenereKey& k) const {
            std::vector<LetterMap> maps;
            for (const std::uint8_t shift : k.word) {
                maps.push_back(affineMap(1, shift, k.alphabet));
            }
            // An empty word still gives one map, the identity, so the period is at least 1.
            if (maps.empty()) {
                maps.push_back(affineMap(1, 0, k.alphabet));
            }
            return maps;
        }
        std::vector<LetterMap> operator()(const SubstitutionKey& k) const {
            // plainOf leads from cipher letter to plain letter, so enciphering needs its inverse.
            return {inverseOf(k.plainOf)};
        }
    };
    return std::visit(Maps{}, key);
}

}  // namespace

std::string_view nameOf(CipherKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<CipherKind> cipherKindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            return static_cast<CipherKind>(i);
        }
    }
    return std::nullopt;
}

CipherKind kindOf(const CipherKey& key) {
    // Relies on the variant listing its key types in the order of CipherKind; a change to one
    // order must be made in the other.
    return static_cast<CipherKind>(key.index());
}

Alphabet alphabetOf(const CipherKey& key) {
    return std::visit(
        [](const auto& k) {
            // Decided per key type at compile time: a key without an alphabet member, as
            // SubstitutionKey is, works over the 33 letters.
            if constexpr (requires { k.alphabet; }) {
                return k.alphabet;
            } else {
                return Alphabet::full33;
            }
        },
        key);
}

namespace {

// log2 of how many keys of the kind there are in an alphabet of `size`
// letters (Vigenère: of a word of `wordLength`).
double keysInAlphabet(CipherKind kind, unsigned size, std::size_t wordLength) {
    const double letterBits = std::log2(static_cast<double>(size));
    switch (kind) {
        case CipherKind::caesar:
            return letterBits;
        case CipherKind::affine: {
            unsigned multipliers = 0;
            for (unsigned a = 1; a < size; ++a) {
                // Only a multiplier coprime to the size gives a map that can be undone: 20 of them
                // for 33 letters, 16 for 32.
                multipliers += std::gcd(a, size) == 1 ? 1 : 0;
            }
            return std::log2(static_cast<double>(multipliers)) + letterBits;
        }
        case CipherKind::vigenere:
            return static_cast<double>(wordLength) * letterBits;
        // Leaves the switch for the factorial below: lgamma(size + 1) is the natural logarithm of
        // size!, and dividing by ln 2 turns it into bits without forming the huge product.
        case CipherKind::substitution:
            break;
    }
    // log2 of size!
    return std::lgamma(static_cast<double>(size) + 1) / std::log(2.0);
}

}  // namespace

double keyBits(const CipherKey& key) {
    const CipherKind kind = kindOf(key);
    const auto* vigenere = std::get_if<VigenereKey>(&key);
    // An empty word counts as length 1, in line with the single map that forwardMaps gives it.
    const std::size_t wordLength = vigenere ? std::max<std::size_t>(vigenere->word.size(), 1) : 1;
    const double full = keysInAlphabet(kind, sizeOf(Alphabet::full33), wordLength);
    if (kind == CipherKind::substitution) {
        return full;  // of the 33 letters alone
    }
    // The search chose among the keys of both alphabets: log2 of their sum.
    const double withoutYo = keysInAlphabet(kind, sizeOf(Alphabet::withoutYo32), wordLength);
    // Adds the two key counts without leaving logarithms, since 2 to the power of full could
    // overflow for a long word. For Caesar this is log2(33) + log2(1 + 32/33) = log2(65), about
    // 6.02 bits.
    return full + std::log2(1 + std::exp2(withoutYo - full));
}

std::string describe(const CipherKey& key) {
    struct Describe {
        std::string operator()(const CaesarKey& k) const { return std::to_string(k.shift); }
        std::string operator()(const AffineKey& k) const {
            return "a=" + std::to_string(k.a) + " b=" + std::to_string(k.b);
        }
        std::string operator()(const VigenereKey& k) const {
            std::string word;
            for (const std::uint8_t shift : k.word) {
                // A word of the 32-letter alphabet stores short places, so 6 means ж there and
                // must be widened to 7 before it is looked up.
                word += utf8OfIndex(k.alphabet == Alphabet::full33 ? shift : fullIndexOf(shift));
            }
            return word;
        }
        std::string operator()(const SubstitutionKey& k) const {
            std::string cipher;
            std::string plain;
            for (std::uint8_t c = 0; c < kAlphabetSize; ++c) {
                cipher += utf8OfIndex(c);
                plain += utf8OfIndex(k.plainOf[c]);
            }
            return cipher + "=" + plain;
        }
    };
    return std::visit(Describe{}, key);
}

std::optional<VigenereKey> vigenereKeyOf(std::string_view word, Alphabet alphabet) {
    VigenereKey key{{}, alphabet};
    Utf8Decoder decoder;
    bool valid = true;
    decoder.feed(word, [&](char32_t codePoint) {
        const std::uint8_t letter = letterOfCodePoint(codePoint);
        // kWordBreak is 33, just past the last letter, so a character that is no letter fails the
        // same test below as ё does in the 32.
        const std::uint8_t index =
            letter == kNotALetter ? kWordBreak : alphabetIndexOfFolded(kLetters[letter].folded);
        if (!isCipherLetter(index, alphabet)) {
            // The return below leaves only this call for one character, so the flag has to carry
            // the refusal to the end of the word.
            valid = false;
            return;
        }
        key.word.push_back(alphabet == Alphabet::full33 ? index : shortIndexOf(index));
    });
    // A character that comes out only at the end also refuses the word.
    decoder.finish([&](char32_t) { valid = false; });
    if (!valid || key.word.empty()) {
        return std::nullopt;
    }
    return key;
}

std::vector<LetterMap> encipheringMaps(const CipherKey& key) {
    return forwardMaps(key);
}

std::vector<LetterMap> decipheringMaps(const CipherKey& key) {
    // A substitution key is its deciphering map as it stands: one that is no
    // permutation yet (a key being finished by hand) deciphers each letter
    // as written, where inverting it twice would lose letters.
    if (const auto* substitution = std::get_if<SubstitutionKey>(&key)) {
        return {substitution->plainOf};
    }
    std::vector<LetterMap> maps = forwardMaps(key);
    for (LetterMap& map : maps) {
        map = inverseOf(map);
    }
    return maps;
}

namespace {

std::string mapped(LetterStream stream, std::string_view text) {
    std::string out;
    stream.feed(text, out);
    stream.finish(out);
    return out;
}

}  // namespace

std::string encipher(const CipherKey& key, std::string_view text) {
    return mapped(LetterStream::enciphering(key), text);
}

std::string decipher(const CipherKey& key, std::string_view text) {
    return mapped(LetterStream::deciphering(key), text);
}
