#include "cipher_encoding.h"

#include <array>
#include <cstdint>
#include <optional>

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

long costIn(std::span<const char> text, const EncodingFacts& facts) {
    const std::array<ByteKind, 256> kinds = kindsIn(facts);
    long cost = 0;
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
            cost += lowerThenUpper || upperThenLower ? kCaseInsideWord : 0;
            cost += kind == ByteKind::upper ? kCapital : 0;
            ++wordLength;
        } else {
            wordLength = 0;
            cost += kind == ByteKind::strange ? kStrange : kind == ByteKind::symbol ? kSymbol : 0;
        }
        previous = kind;
    }
    return cost;
}

}  // namespace

Encoding mostCipherLike(std::span<const char> text) {
    const Encoding plain = mostRussian(text);
    if (russianScorePerLetter(text, plain) >= kRussianPerLetter) {
        return plain;
    }
    std::optional<Encoding> best;
    long bestCost = 0;
    for (const EncodingFacts& candidate : kEncodings) {
        if (!isSingleByte(candidate.encoding)) {
            continue;
        }
        const long cost = costIn(text, candidate);
        if (!best || cost < bestCost) {
            best = candidate.encoding;
            bestCost = cost;
        }
    }
    return best.value_or(plain);
}
