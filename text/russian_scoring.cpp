#include "russian_scoring.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "letters.h"
#include "russian_rules.h"

namespace {

using russian_rules::ByteClass;
using russian_rules::Reading;
using russian_rules::readingIn;
using russian_rules::Scorer;

// What a byte adds to the score depends on what it is, what the byte
// before it is and whether the one before that is a letter; nothing else
// of what came before. So each byte is read as a symbol (its letter and
// case, or its class), the same in every encoding, and the Scorer's score
// of each symbol after each, with a letter before them or not, is worked
// out once: a step is then two loads and an addition, none waiting on the
// last step's score. (A byte at a time, the Scorer branches on every
// class, which real text mixes beyond prediction.)
namespace symbols {

constexpr std::size_t kAscii = 2 * kFoldedLetterCount;
constexpr std::size_t kPunctuation = kAscii + 1;
constexpr std::size_t kStrange = kAscii + 2;
constexpr std::size_t kCount = kAscii + 3;

constexpr bool isLetter(std::size_t symbol) {
    return symbol < kAscii;
}

// Where the scores of the symbols after `previous` start.
constexpr std::size_t rowOf(bool letterBefore, std::size_t previous) {
    return ((letterBefore ? kCount : 0) + previous) * kCount;
}

using Scores = std::array<std::int16_t, 2 * kCount * kCount>;

// The reading in which byte s is symbol s, to score symbols with.
Reading readingOfSymbols() {
    Reading reading;
    for (std::size_t letter = 0; letter < kFoldedLetterCount; ++letter) {
        reading.classes[letter] = ByteClass::lowerLetter;
        reading.classes[kFoldedLetterCount + letter] = ByteClass::upperLetter;
        reading.folded[letter] = static_cast<std::uint8_t>(letter);
        reading.folded[kFoldedLetterCount + letter] = static_cast<std::uint8_t>(letter);
    }
    reading.classes[kAscii] = ByteClass::ascii;
    reading.classes[kPunctuation] = ByteClass::punctuation;
    reading.classes[kStrange] = ByteClass::strange;
    return reading;
}

const Scores& scores() {
    static const Scores all = [] {
        const Reading reading = readingOfSymbols();
        Scores table{};
        for (const bool letterBefore : {false, true}) {
            for (std::size_t previous = 0; previous < kCount; ++previous) {
                Scorer before(reading);
                const std::array<char, 2> bytes = {static_cast<char>(letterBefore ? 0 : kAscii),
                                                   static_cast<char>(previous)};
                before.feed(bytes);
                for (std::size_t symbol = 0; symbol < kCount; ++symbol) {
                    Scorer after = before;
                    const char byte = static_cast<char>(symbol);
                    after.feed(std::span<const char>(&byte, 1));
                    table[rowOf(letterBefore, previous) + symbol] =
                        static_cast<std::int16_t>(after.raw() - before.raw());
                }
            }
        }
        return table;
    }();
    return all;
}

using ByteSymbols = std::array<std::uint8_t, 256>;

ByteSymbols symbolsOf(const Reading& reading) {
    ByteSymbols symbols{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const std::uint8_t letter = reading.folded[byte];
        switch (reading.classes[byte]) {
            case ByteClass::lowerLetter:
                symbols[byte] = letter;
                break;
            case ByteClass::upperLetter:
                symbols[byte] = kFoldedLetterCount + letter;
                break;
            case ByteClass::ascii:
                symbols[byte] = kAscii;
                break;
            case ByteClass::punctuation:
                symbols[byte] = kPunctuation;
                break;
            case ByteClass::strange:
                symbols[byte] = kStrange;
                break;
        }
    }
    return symbols;
}

}  // namespace symbols

// The Scorer's score of the same bytes fed the same way, from the table.
class TableScorer {
  public:
    TableScorer(const symbols::ByteSymbols& symbols, const symbols::Scores& scores)
        : symbols_(&symbols), scores_(&scores) {}

    void feed(std::span<const char> text) {
        while (text.size() > kPiece) {
            feedPiece(text.first(kPiece));
            text = text.subspan(kPiece);
        }
        feedPiece(text);
    }

    long letters() const { return capitals_ + lower_; }
    long total() const { return Scorer::withCapitals(total_, capitals_, lower_); }

  private:
    // The lower-case and the capital letters are added up as the two halves
    // of one word, a load and an addition a byte with no branch to guess;
    // a piece at a time, so that the lower half never carries.
    static constexpr std::size_t kPiece = std::size_t{1} << 31;
    static constexpr int kCapitalsShift = 32;

    void feedPiece(std::span<const char> text) {
        static constexpr std::array<std::uint64_t, symbols::kCount> kLetterCounts = [] {
            std::array<std::uint64_t, symbols::kCount> counts{};
            for (std::size_t letter = 0; letter < kFoldedLetterCount; ++letter) {
                counts[letter] = 1;
                counts[kFoldedLetterCount + letter] = std::uint64_t{1} << kCapitalsShift;
            }
            return counts;
        }();
        const symbols::ByteSymbols& symbolOf = *symbols_;
        const symbols::Scores& scores = *scores_;
        long total = total_;
        std::uint64_t letters = 0;
        std::size_t before = before_;
        std::size_t previous = previous_;
        for (const char c : text) {
            const std::size_t symbol = symbolOf[static_cast<unsigned char>(c)];
            total += scores[symbols::rowOf(symbols::isLetter(before), previous) + symbol];
            letters += kLetterCounts[symbol];
            before = previous;
            previous = symbol;
        }
        total_ = total;
        lower_ += static_cast<long>(letters & 0xFFFFFFFF);
        capitals_ += static_cast<long>(letters >> kCapitalsShift);
        before_ = before;
        previous_ = previous;
    }

    const symbols::ByteSymbols* symbols_;
    const symbols::Scores* scores_;
    long total_ = 0;
    long capitals_ = 0;
    long lower_ = 0;
    // The last two symbols: a text starts as after two that are not letters.
    std::size_t before_ = symbols::kAscii;
    std::size_t previous_ = symbols::kAscii;
};

// A lead this large (128 bits of evidence) is not made up by the rest of a
// window of Russian text: an encoding that far behind the best is scored no
// more, and scoring stops when one is left, after a slice at a time.
constexpr long kDecisiveLead = long{16} * 128;
constexpr std::size_t kScoredSlice = 4096;

TableScorer tableScorerIn(Encoding encoding) {
    static const std::array<symbols::ByteSymbols, kEncodings.size()> all = [] {
        std::array<symbols::ByteSymbols, kEncodings.size()> found{};
        for (std::size_t i = 0; i < kEncodings.size(); ++i) {
            found[i] = symbols::symbolsOf(readingIn(kEncodings[i].encoding));
        }
        return found;
    }();
    return TableScorer(all[static_cast<std::size_t>(encoding)], symbols::scores());
}

}  // namespace

// The single-byte encoding whose reading looks most like Russian; where
// nothing tells them apart, the earlier one in kEncodings. (Windows-1251
// and Mac Cyrillic read most lower-case text alike, so the two often go on
// to the window's end.)
Encoding mostRussian(std::span<const char> text) {
    std::vector<std::pair<Encoding, TableScorer>> scorers;
    for (const EncodingFacts& candidate : kEncodings) {
        if (isSingleByte(candidate.encoding)) {
            scorers.emplace_back(candidate.encoding, tableScorerIn(candidate.encoding));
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
        std::erase_if(scorers, [&](const std::pair<Encoding, TableScorer>& candidate) {
            return bestScore - candidate.second.total() >= kDecisiveLead;
        });
    }
    return best;
}

long russianScorePerLetter(std::span<const char> text, Encoding encoding) {
    TableScorer scorer = tableScorerIn(encoding);
    scorer.feed(text);
    return scorer.letters() == 0 ? 0 : scorer.total() / scorer.letters();
}

RussianScore russianScore(std::span<const char> text, Encoding encoding, std::size_t piece) {
    TableScorer scorer = tableScorerIn(encoding);
    for (std::size_t at = 0; at < text.size(); at += piece) {
        scorer.feed(text.subspan(at, std::min(piece, text.size() - at)));
    }
    return {scorer.total(), scorer.letters()};
}

RussianScore russianScoreInSteps(std::span<const char> text, Encoding encoding) {
    Scorer scorer(readingIn(encoding));
    scorer.feed(text);
    return {scorer.total(), scorer.letters()};
}
