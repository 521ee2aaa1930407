/*
 * Counts runs of neighbouring symbols, a symbol being a folded letter or, for anything else, a
 * break. add() turns bytes into symbols by the encoding; each symbol, together with the ones
 * before it, kept as one number in last_, picks a counter of table_. Blocks may be cut anywhere,
 * since last_, the UTF-8 decoder and a held byte carry over until finish() or endPiece() flushes
 * them. head_ and last_ give a piece's edges, which counting across a join needs.
 */
#include "ngram_counter.h"

#include <algorithm>

#include "text_counter.h"

namespace {

std::uint8_t symbolOfLetter(std::uint8_t letter) {
    return letter == kNotALetter ? kBreak : kLetters[letter].folded;
}

std::size_t power(std::size_t base, unsigned exponent) {
    std::size_t result = 1;
    for (unsigned i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// Nothing before the piece's start: as many breaks.
std::uint32_t allBreaks(unsigned count) {
    std::uint32_t index = 0;
    for (unsigned i = 0; i < count; ++i) {
        index = index * kSymbols + kBreak;
    }
    return index;
}

}  // namespace

// length_ is clamped before edgeSpan_ and table_ are sized from it. The table has room for
// sequences with breaks too, so that counting needs no branch for them.
NgramCounter::NgramCounter(unsigned length, Encoding encoding)
    : length_(std::clamp(length, 2u, kLongestNgram)),
      encoding_(encoding),
      edgeSpan_(static_cast<std::uint32_t>(power(kSymbols, length_ - 1))),
      table_(power(kSymbols, length_)) {
    if (isSingleByte(encoding)) {
        const LetterTable& letters = letterTable(encoding);
        for (std::size_t byte = 0; byte < 256; ++byte) {
            byteSymbols_[byte] = symbolOfLetter(letters[byte]);
        }
    }
    restart();
}

void NgramCounter::restart() {
    std::fill(table_.begin(), table_.end(), 0);
    startPiece();
}

void NgramCounter::startPiece() {
    // Breaks and not 0, which would stand for letters: the first characters then fall into n-grams
    // with a break, which finish() leaves out.
    last_ = allBreaks(length_ - 1);
    head_ = {};
    utf8_ = Utf8Decoder();
    heldByte_.reset();
}

// Flushes before taking the edges, because a character cut off at the end still adds a symbol.
// table_ is kept, so the counts of successive pieces gather there and the result carries only
// edges.
NgramCounts NgramCounter::endPiece() {
    flushDecoders();
    NgramCounts piece = edges();
    startPiece();
    return piece;
}

void NgramCounter::symbol(std::uint8_t symbol) {
    const std::uint32_t index = last_ * kSymbols + symbol;
    ++table_[index];
    // Drops the oldest symbol: for trigrams the index is (a * kSymbols + b) * kSymbols + c, and
    // its remainder by kSymbols squared is b * kSymbols + c.
    last_ = index % edgeSpan_;
    if (head_.size < length_ - 1) {
        head_.symbols[head_.size++] = symbol;
    }
}

// The hot loop of the single-byte encodings: a table look-up and one
// increment a byte. The start, where the head is still taken, goes
// through symbol().
void NgramCounter::addSingleBytes(std::span<const char> text) {
    std::size_t i = 0;
    for (; i < text.size() && head_.size < length_ - 1; ++i) {
        symbol(byteSymbols_[static_cast<unsigned char>(text[i])]);
    }
    std::uint64_t* table = table_.data();
    if (length_ == 2) {
        std::uint32_t previous = last_;
        for (; i < text.size(); ++i) {
            const std::uint32_t current = byteSymbols_[static_cast<unsigned char>(text[i])];
            ++table[previous * kSymbols + current];
            previous = current;
        }
        last_ = previous;
    } else {
        std::uint32_t previous = last_ % kSymbols;
        std::uint32_t pair = last_;
        for (; i < text.size(); ++i) {
            const std::uint32_t current = byteSymbols_[static_cast<unsigned char>(text[i])];
            ++table[pair * kSymbols + current];
            // The same value as symbol()'s remainder, built from the last two symbols without a
            // division for each byte.
            pair = previous * kSymbols + current;
            previous = current;
        }
        last_ = pair;
    }
}

void NgramCounter::character(char32_t codePoint) {
    symbol(symbolOfLetter(letterOfCodePoint(codePoint)));
}

void NgramCounter::unit(char16_t value) {
    // A surrogate, paired or not, is no letter: a break either way.
    character(value);
}

void NgramCounter::add(std::span<const char> text) {
    if (isSingleByte(encoding_)) {
        addSingleBytes(text);
        return;
    }
    if (encoding_ == Encoding::utf8) {
        utf8_.feed(text, [this](char32_t codePoint) { character(codePoint); });
        return;
    }
    std::size_t i = 0;
    // A block of odd length leaves half a unit, which the next block's first byte completes; the
    // pairs then start at index 1. Two blocks of 3 bytes thus give three units. An empty block
    // leaves the held byte waiting.
    if (heldByte_ && !text.empty()) {
        const std::array<char, 2> bytes = {static_cast<char>(*heldByte_), text[0]};
        unit(unitAt(encoding_, bytes, 0));
        heldByte_.reset();
        i = 1;
    }
    for (; i + 2 <= text.size(); i += 2) {
        unit(unitAt(encoding_, text, i));
    }
    if (i < text.size()) {
        heldByte_ = static_cast<unsigned char>(text[i]);
    }
}

void NgramCounter::flushDecoders() {
    utf8_.finish([this](char32_t codePoint) { character(codePoint); });
    if (heldByte_) {
        heldByte_.reset();
        symbol(kBreak);  // half a unit: U+FFFD
    }
}

// Leaves table_ as it is, so restart() has to come before another text is counted.
NgramCounts NgramCounter::finish() {
    flushDecoders();
    NgramCounts counts = edges();
    counts.counts.assign(ngramTableSize(length_), 0);
    // The n-grams of letters only, re-indexed from kSymbols to 33 a place.
    constexpr std::size_t kLetters33 = kFoldedLetterCount;
    // Entries with a break are not copied. In the new table the letters 2 and 5 land at 2 * 33 + 5
    // = 71.
    for (std::size_t first = 0; first < kLetters33; ++first) {
        for (std::size_t second = 0; second < kLetters33; ++second) {
            if (length_ == 2) {
                counts.counts[first * kLetters33 + second] = table_[first * kSymbols + second];
                continue;
            }
            for (std::size_t third = 0; third < kLetters33; ++third) {
                counts.counts[(first * kLetters33 + second) * kLetters33 + third] =
                    table_[(first * kSymbols + second) * kSymbols + third];
            }
        }
    }
    return counts;
}

// Flushes nothing itself: before finish(), a character cut off at the end would be missing from
// the tail.
NgramCounts NgramCounter::pairs() const {
    if (length_ != 3) {
        return {};
    }
    NgramCounts pairs(2);
    constexpr std::size_t kLetters33 = kFoldedLetterCount;
    for (std::size_t first = 0; first < kLetters33; ++first) {
        for (std::size_t second = 0; second < kLetters33; ++second) {
            std::uint64_t& count = pairs.counts[first * kLetters33 + second];
            // Each pair ends exactly one trigram, so the sum over what came before counts it once.
            // That includes kBreak, without which pairs at the start of a text or word would be
            // lost.
            for (std::size_t before = 0; before < kSymbols; ++before) {
                count += table_[(before * kSymbols + first) * kSymbols + second];
            }
        }
    }
    if (head_.size > 0) {
        pairs.head = {{head_.symbols[0]}, 1};
        pairs.tail = {{static_cast<std::uint8_t>(last_ % kSymbols)}, 1};
    }
    return pairs;
}

// The piece's first and last characters, with no table.
NgramCounts NgramCounter::edges() const {
    NgramCounts counts;
    counts.length = length_;
    counts.head = head_;
    // The tail: the last length_ - 1 characters, from the index of them,
    // as many as the piece had.
    const unsigned seen = head_.size < length_ - 1 ? head_.size : length_ - 1;
    std::uint32_t last = last_;
    counts.tail.size = static_cast<std::uint8_t>(seen);
    for (unsigned i = length_ - 1; i-- > 0;) {
        const auto symbol = static_cast<std::uint8_t>(last % kSymbols);
        last /= kSymbols;
        // For trigrams after a single character, seen is 1: i = 1 fills position 0, and i = 0,
        // still a starting break, is skipped. The unsigned position wraps there but is not used.
        const unsigned position = i - (length_ - 1 - seen);
        if (i >= length_ - 1 - seen) {
            counts.tail.symbols[position] = symbol;
        }
    }
    return counts;
}
