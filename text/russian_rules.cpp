#include "russian_rules.h"

#include <cmath>

#include "letters.h"
#include "russian_language.h"

namespace russian_rules {

namespace {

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

// A letter's chance at the start of a word, worked out once.
int unigramScore(std::uint8_t folded) {
    static const std::array<int, kFoldedLetterCount> scores = [] {
        std::array<int, kFoldedLetterCount> all{};
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(std::lround(16 * std::log2(kRussianShares[i] / 100.0f)));
        }
        return all;
    }();
    return scores[folded];
}

}  // namespace

const Reading& readingIn(Encoding encoding) {
    static const std::array<Reading, kEncodings.size()> readings = [] {
        std::array<Reading, kEncodings.size()> all{};
        for (std::size_t i = 0; i < kEncodings.size(); ++i) {
            all[i] = readingOf(kEncodings[i]);
        }
        return all;
    }();
    return readings[static_cast<std::size_t>(encoding)];
}

void Scorer::step(unsigned char byte) {
    const ByteClass kind = reading_->classes[byte];
    if (kind == ByteClass::lowerLetter || kind == ByteClass::upperLetter) {
        const std::uint8_t letter = reading_->folded[byte];
        (kind == ByteClass::upperLetter ? capitals_ : lower_) += 1;
        total_ += inWord_ ? kRussianPairs[previousLetter_][letter] : unigramScore(letter);
        if (inWord_) {
            // Lower case then upper, or upper after the second letter
            // of a word then lower: not how words are written.
            const bool lowerThenUpper =
                previousClass_ == ByteClass::lowerLetter && kind == ByteClass::upperLetter;
            const bool upperThenLower = previousClass_ == ByteClass::upperLetter &&
                                        kind == ByteClass::lowerLetter && wordLength_ > 1;
            if (lowerThenUpper || upperThenLower) {
                total_ += kCaseInsideWord;
            }
        }
        inWord_ = true;
        ++wordLength_;
        previousLetter_ = letter;
    } else {
        inWord_ = false;
        wordLength_ = 0;
        if (kind == ByteClass::punctuation) {
            total_ += kPunctuation;
        } else if (kind == ByteClass::strange) {
            total_ += kStrange;
        }
    }
    previousClass_ = kind;
}

}  // namespace russian_rules
