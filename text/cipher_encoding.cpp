#include "cipher_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "letters.h"
#include "russian_scoring.h"

namespace {

// The costs of a reading: a byte that Russian text does not use outweighs
// a word written in the wrong case, which outweighs a capital or a symbol.
constexpr long kStrange = 16;
constexpr long kCaseInsideWord = 8;
constexpr long kCapital = 1;
constexpr long kSymbol = 1;

// A reading that scores this much a letter or more (7 bits, in sixteenths)
// is Russian text: plain text scores 4 to 6, a cipher's best reading 9 or
// less.
constexpr long kRussianPerLetter = long{-16} * 7;

// ASCII, Latin letters too, is `other`: a cipher keeps it, and it ends a word.
enum class ByteKind : std::uint8_t { other, lower, upper, symbol, strange };

std::array<ByteKind, 256> kindsIn(const EncodingFacts& facts) {
    std::array<ByteKind, 256> kinds{};
    const LetterTable& letters = letterTable(facts.encoding);
    for (std::size_t byte = 0x80; byte < kinds.size(); ++byte) {
        const std::uint8_t letter = letters[byte];
        kinds[byte] = letter == kNotALetter        ? ByteKind::strange
                      : kLetters[letter].upperCase ? ByteKind::upper
                                                   : ByteKind::lower;
    }
    for (const char symbol : facts.punctuation) {
        kinds[static_cast<unsigned char>(symbol)] = ByteKind::symbol;
    }
    return kinds;
}

// What a reading of the text holds that its cost weighs.
struct Reading {
    Encoding encoding = Encoding::cp1251;
    long strange = 0;
    long casesInsideWords = 0;
    long capitals = 0;
    long lowerCase = 0;
    long symbols = 0;

    // All but the capitals, which a text in one case throughout has for
    // each of its letters in one reading and for none in another.
    long costButCapitals() const {
        return strange * kStrange + casesInsideWords * kCaseInsideWord + symbols * kSymbol;
    }
    long cost() const { return costButCapitals() + capitals * kCapital; }
    bool oneCase() const { return (capitals == 0) != (lowerCase == 0); }
};

Reading readingIn(std::span<const char> text, const EncodingFacts& facts) {
    const std::array<ByteKind, 256> kinds = kindsIn(facts);
    Reading reading{facts.encoding};
    std::size_t wordLength = 0;
    ByteKind previous = ByteKind::other;
    for (const char c : text) {
        const ByteKind kind = kinds[static_cast<unsigned char>(c)];
        if (kind == ByteKind::lower || kind == ByteKind::upper) {
            // Lower case then upper, or upper after a word's second letter
            // then lower: not how words are written.
            const bool lowerThenUpper = previous == ByteKind::lower && kind == ByteKind::upper;
            const bool upperThenLower =
                previous == ByteKind::upper && kind == ByteKind::lower && wordLength > 1;
            reading.casesInsideWords += lowerThenUpper || upperThenLower ? 1 : 0;
            ++(kind == ByteKind::upper ? reading.capitals : reading.lowerCase);
            ++wordLength;
        } else {
            wordLength = 0;
            reading.strange += kind == ByteKind::strange ? 1 : 0;
            reading.symbols += kind == ByteKind::symbol ? 1 : 0;
        }
        previous = kind;
    }
    return reading;
}

// Every single-byte reading, in the order of kEncodings.
std::vector<Reading> readingsIn(std::span<const char> text) {
    std::vector<Reading> readings;
    for (const EncodingFacts& candidate : kEncodings) {
        if (isSingleByte(candidate.encoding)) {
            readings.push_back(readingIn(text, candidate));
        }
    }
    return readings;
}

// The first of the cheapest.
const Reading& cheapestOf(const std::vector<Reading>& readings) {
    return *std::min_element(
        readings.begin(), readings.end(),
        [](const Reading& x, const Reading& y) { return x.cost() < y.cost(); });
}

bool readsAsRussian(std::span<const char> text, Encoding plain) {
    return russianScorePerLetter(text, plain) >= kRussianPerLetter;
}

}  // namespace

Encoding mostCipherLike(std::span<const char> text) {
    const Encoding plain = mostRussian(text);
    if (readsAsRussian(text, plain)) {
        return plain;
    }
    return cheapestOf(readingsIn(text)).encoding;
}

std::vector<Encoding> cipherReadings(std::span<const char> text) {
    const std::vector<Reading> readings = readingsIn(text);
    // A short ciphertext in one case can read as Russian by chance in
    // another encoding than its own (1 in 60 lower-case Caesar texts of 100
    // letters read so as KOI8-R): only its solutions tell them apart.
    const Encoding first = mostCipherLike(text);
    const Reading& chosen = *std::find_if(readings.begin(), readings.end(),
                                          [&](const Reading& r) { return r.encoding == first; });
    if (!chosen.oneCase()) {
        return {chosen.encoding};
    }
    std::vector<Encoding> tied;
    for (const Reading& reading : readings) {
        if (reading.oneCase() && reading.costButCapitals() <= chosen.cost()) {
            tied.push_back(reading.encoding);
        }
    }
    return tied;
}
