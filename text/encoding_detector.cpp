#include "encoding_detector.h"

#include <cmath>
#include <cstdint>

#include "encodings.h"
#include "letters.h"
#include "russian_language.h"
#include "utf8.h"

namespace {

// What a byte is in one encoding, for the score.
enum class ByteClass : std::uint8_t { ascii, lowerLetter, upperLetter, punctuation, strange };

struct Reading {
    std::array<ByteClass, 256> classes{};
    std::array<std::uint8_t, 256> folded{};  // the letter, а..я then ё
};

// What each byte is when read in the encoding: its letters from the table
// of letters, the symbols that Russian text uses from the encoding's entry;
// anything else beyond ASCII (box drawing, control codes, other alphabets)
// is strange in Russian text.
Reading readingOf(const EncodingFacts& facts) {
    Reading reading;
    const LetterTable& letters = letterTableOf(facts);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const std::uint8_t letter = letters[byte];
        if (byte < 0x80) {
            reading.classes[byte] = ByteClass::ascii;
        } else if (letter != kNotALetter) {
            reading.classes[byte] =
                kLetters[letter].upperCase ? ByteClass::upperLetter : ByteClass::lowerLetter;
            reading.folded[byte] = kLetters[letter].folded;
        } else {
            reading.classes[byte] = ByteClass::strange;
        }
    }
    for (const char symbol : facts.punctuation) {
        reading.classes[static_cast<unsigned char>(symbol)] = ByteClass::punctuation;
    }
    return reading;
}

// The scores are log2 chances times 16, as the pair table has them: a
// letter costs its chance at the start of a word and its chance after the
// letter before it inside one; a symbol that Russian uses costs what a rare
// letter does, one that it does not use twice that, and a change of case
// inside a word about as much.
constexpr int kPunctuation = -128;
constexpr int kStrange = -256;
constexpr int kCaseInsideWord = -96;
// Text in capitals has next to no lower-case letters: each one in it costs.
constexpr int kLowerAmongCapitals = -128;
constexpr long kCapitalsToLower = 4;

int unigramScore(std::uint8_t folded) {
    return static_cast<int>(std::lround(16 * std::log2(kRussianShares[folded] / 100.0f)));
}

// How much the bytes, read in this encoding, look like Russian.
long score(std::span<const char> text, const Reading& reading) {
    long total = 0;
    bool inWord = false;
    std::size_t wordLength = 0;
    std::uint8_t previousLetter = 0;
    ByteClass previousClass = ByteClass::ascii;
    long capitals = 0;
    long lower = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const ByteClass kind = reading.classes[byte];
        if (kind == ByteClass::lowerLetter || kind == ByteClass::upperLetter) {
            const std::uint8_t letter = reading.folded[byte];
            (kind == ByteClass::upperLetter ? capitals : lower) += 1;
            total += inWord ? kRussianPairs[previousLetter][letter] : unigramScore(letter);
            if (inWord) {
                // Lower case then upper, or upper after the second letter
                // of a word then lower: not how words are written.
                const bool lowerThenUpper =
                    previousClass == ByteClass::lowerLetter && kind == ByteClass::upperLetter;
                const bool upperThenLower = previousClass == ByteClass::upperLetter &&
                                            kind == ByteClass::lowerLetter && wordLength > 1;
                if (lowerThenUpper || upperThenLower) {
                    total += kCaseInsideWord;
                }
            }
            inWord = true;
            ++wordLength;
            previousLetter = letter;
        } else {
            inWord = false;
            wordLength = 0;
            if (kind == ByteClass::punctuation) {
                total += kPunctuation;
            } else if (kind == ByteClass::strange) {
                total += kStrange;
            }
        }
        previousClass = kind;
    }
    if (capitals > kCapitalsToLower * lower) {
        total += kLowerAmongCapitals * lower;
    }
    return total;
}

// Well formed, but perhaps for a sequence cut off by the end of the block
// after others that were whole.
bool wellFormedUtf8(std::span<const char> text, bool& beyondAscii) {
    beyondAscii = false;
    std::size_t i = 0;
    std::size_t whole = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0) {
            return false;
        }
        const std::span<const char> sequence = text.subspan(i, std::min(length, text.size() - i));
        std::size_t characters = 0;
        Utf8Decoder decoder;
        decoder.feed(sequence, [&](char32_t) { ++characters; });
        if (sequence.size() < length) {
            return characters == 0 && whole > 0;  // cut off by the block's end
        }
        if (characters != 1 || !decoder.atBoundary()) {
            return false;
        }
        ++whole;
        i += length;
    }
    return true;
}

}  // namespace

Encoding detectEncoding(std::span<const char> start) {
    if (start.size() >= 3 && start[0] == '\xEF' && start[1] == '\xBB' && start[2] == '\xBF') {
        return Encoding::utf8;
    }
    bool beyondAscii = false;
    if (wellFormedUtf8(start, beyondAscii)) {
        if (beyondAscii) {
            return Encoding::utf8;
        }
        return Encoding::cp1251;  // ASCII alone: every encoding reads it alike
    }
    static const std::array<Reading, kEncodings.size()> readings = [] {
        std::array<Reading, kEncodings.size()> all{};
        for (std::size_t i = 0; i < kEncodings.size(); ++i) {
            all[i] = readingOf(kEncodings[i]);
        }
        return all;
    }();
    Encoding best = Encoding::cp1251;
    long bestScore = 0;
    bool first = true;
    for (const EncodingFacts& candidate : kEncodings) {
        if (!isSingleByte(candidate.encoding)) {
            continue;
        }
        const long candidateScore =
            score(start, readings[static_cast<std::size_t>(candidate.encoding)]);
        if (first || candidateScore > bestScore) {
            best = candidate.encoding;
            bestScore = candidateScore;
            first = false;
        }
    }
    return best;
}
