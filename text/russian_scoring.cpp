#include "russian_scoring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "letters.h"
#include "russian_language.h"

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

// How much the bytes, read in one encoding, look like Russian, as they
// come.
class Scorer {
  public:
    explicit Scorer(const Reading& reading) : reading_(&reading) {}

    void feed(std::span<const char> text) {
        for (const char c : text) {
            step(static_cast<unsigned char>(c));
        }
    }

    long letters() const { return capitals_ + lower_; }

    long total() const {
        return capitals_ > kCapitalsToLower * lower_ ? total_ + kLowerAmongCapitals * lower_
                                                     : total_;
    }

  private:
    void step(unsigned char byte) {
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

    const Reading* reading_;  // a pointer, so that a scorer can be moved
    long total_ = 0;
    bool inWord_ = false;
    std::size_t wordLength_ = 0;
    std::uint8_t previousLetter_ = 0;
    ByteClass previousClass_ = ByteClass::ascii;
    long capitals_ = 0;
    long lower_ = 0;
};

// A lead this large (128 bits of evidence) is not made up by the rest of a
// window of Russian text: an encoding that far behind the best is scored no
// more, and scoring stops when one is left, after a slice at a time.
constexpr long kDecisiveLead = long{16} * 128;
constexpr std::size_t kScoredSlice = 4096;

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

}  // namespace

// The single-byte encoding whose reading looks most like Russian; where
// nothing tells them apart, the earlier one in kEncodings. (Windows-1251
// and Mac Cyrillic read most lower-case text alike, so the two often go on
// to the window's end.)
Encoding mostRussian(std::span<const char> text) {
    std::vector<std::pair<Encoding, Scorer>> scorers;
    for (const EncodingFacts& candidate : kEncodings) {
        if (isSingleByte(candidate.encoding)) {
            scorers.emplace_back(candidate.encoding, Scorer(readingIn(candidate.encoding)));
        }
    }
    Encoding best = scorers.front().first;
    for (std::size_t at = 0; at < text.size() && scorers.size() > 1; at += kScoredSlice) {
        const std::span<const char> slice =
            text.subspan(at, std::min(kScoredSlice, text.size() - at));
        long bestScore = 0;
        bool first = true;
        for (auto& [encoding, scorer] : scorers) {
            scorer.feed(slice);
            if (first || scorer.total() > bestScore) {
                bestScore = scorer.total();
                best = encoding;
            }
            first = false;
        }
        std::erase_if(scorers, [&](const std::pair<Encoding, Scorer>& candidate) {
            return bestScore - candidate.second.total() >= kDecisiveLead;
        });
    }
    return best;
}

long russianScorePerLetter(std::span<const char> text, Encoding encoding) {
    Scorer scorer(readingIn(encoding));
    scorer.feed(text);
    return scorer.letters() == 0 ? 0 : scorer.total() / scorer.letters();
}
