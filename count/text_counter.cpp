/*
 * Counts letters, and on request letter pairs or triples, by handing each block to the counter
 * that suits the encoding. Pairs in a single-byte encoding come from a table of byte pairs, which
 * yields the letters too; other n-grams come from an NgramCounter that reads the same blocks
 * beside the letter counter. The constructor picks the way and the other methods follow it. Blocks
 * go in through add, finish gives the totals, and restart readies the counter for another piece.
 */
#include "text_counter.h"

namespace {

// Joins several lambdas into one callable, so that std::visit picks the lambda by the type of
// counter held.
template <typename... Ways>
struct Overloaded : Ways... {
    using Ways::operator()...;
};
template <typename... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;

// The letters that the bytes are in a single-byte encoding.
LetterCounts lettersOfBytes(const ByteCounts& bytes, std::uint64_t characters, Encoding encoding) {
    const LetterTable& letters = letterTable(encoding);
    LetterCounts counts;
    for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
        if (letters[byte] != kNotALetter) {
            counts.counts[letters[byte]] += bytes[byte];
        }
    }
    counts.characters = characters;
    return counts;
}

// A byte's place in an n-gram: its folded letter, or a break.
std::uint8_t symbolOfByte(const LetterTable& letters, unsigned char byte) {
    return letters[byte] == kNotALetter ? kBreak : kLetters[letters[byte]].folded;
}

// The first and last letters of the piece that the pairs are counting.
NgramCounts pairEdges(const PairCounter& pairs, Encoding encoding) {
    const LetterTable& letters = letterTable(encoding);
    NgramCounts edges;
    edges.length = 2;
    // PairCounter sets and resets its first and last byte together, so a first byte means there is
    // a last one. A piece of one byte has the same symbol as head and tail.
    if (const std::optional<unsigned char> first = pairs.firstByte()) {
        edges.head = {{symbolOfByte(letters, *first)}, 1};
        edges.tail = {{symbolOfByte(letters, *pairs.lastByte())}, 1};
    }
    return edges;
}

// The letter pairs among the byte pairs, with the edges of the piece.
NgramCounts bigramsOf(const PairCounter& pairs, Encoding encoding) {
    const LetterTable& letters = letterTable(encoding);
    std::vector<unsigned char> letterBytes;
    for (std::size_t byte = 0; byte < letters.size(); ++byte) {
        if (letters[byte] != kNotALetter) {
            letterBytes.push_back(static_cast<unsigned char>(byte));
        }
    }
    NgramCounts bigrams = pairEdges(pairs, encoding);
    bigrams.counts.assign(ngramTableSize(2), 0);
    for (const unsigned char first : letterBytes) {
        for (const unsigned char second : letterBytes) {
            // Upper and lower case share a folded row, so several byte pairs add to one cell: АБ,
            // Аб, аБ and аб all go to 0 * 33 + 1 = 1.
            bigrams.counts[symbolOfByte(letters, first) * kFoldedLetterCount +
                           symbolOfByte(letters, second)] += pairs.pair(first, second);
        }
    }
    return bigrams;
}

}  // namespace

namespace {

// A single-byte encoding's letters as a block of bytes, where they are one.
std::optional<ByteBlock> letterBlock(Encoding encoding) {
    // Worked out once, on the first call, and indexed by the encoding's value. The entry of an
    // encoding that is not single-byte stays empty.
    static const std::array<std::optional<ByteBlock>, kEncodings.size()> blocks = [] {
        std::array<std::optional<ByteBlock>, kEncodings.size()> found;
        for (const EncodingFacts& facts : kEncodings) {
            if (isSingleByte(facts.encoding)) {
                const LetterTable& letters = letterTable(facts.encoding);
                std::array<bool, 256> wanted{};
                for (std::size_t byte = 0; byte < wanted.size(); ++byte) {
                    wanted[byte] = letters[byte] != kNotALetter;
                }
                found[static_cast<std::size_t>(facts.encoding)] = byteBlockOf(wanted);
            }
        }
        return found;
    }();
    return blocks[static_cast<std::size_t>(encoding)];
}

// Only the memory that the encoding's counter needs.
std::variant<SingleByteCounter, Utf8Counter, Utf16Counter> counterFor(Encoding encoding) {
    if (isSingleByte(encoding)) {
        if (const std::optional<ByteBlock> letters = letterBlock(encoding)) {
            return SingleByteCounter{ByteCounter(*letters), std::nullopt, 0};
        }
        return std::variant<SingleByteCounter, Utf8Counter, Utf16Counter>(
            std::in_place_type<SingleByteCounter>);
    }
    if (isUtf16(encoding)) {
        return Utf16Counter(encoding == Encoding::utf16be);
    }
    return std::variant<SingleByteCounter, Utf8Counter, Utf16Counter>(
        std::in_place_type<Utf8Counter>);
}

}  // namespace

TextCounter::TextCounter(Encoding encoding, bool atTextStart, unsigned ngramLength)
    : encoding_(encoding), counter_(counterFor(encoding)) {
    auto* single = std::get_if<SingleByteCounter>(&counter_);
    // At most one of pairs and ngrams_ is set: pairs for length 2 in a single-byte encoding,
    // ngrams_ for triples there and for both lengths in UTF-8 and UTF-16. Below 2 neither is, and
    // only letters are counted.
    if (single != nullptr && ngramLength == 2) {
        single->pairs.emplace();  // the letter pairs come from the byte pairs
    } else if (ngramLength >= 2) {
        ngrams_.emplace(ngramLength, encoding);
    }
    // The counter was built without knowing atTextStart; this passes it on.
    restart(atTextStart);
}

void TextCounter::reserve(std::size_t block) {
    std::visit(Overloaded{[](SingleByteCounter& single) {
                              single.bytes.reserve();
                              if (single.pairs) {
                                  single.pairs->reserve();
                              }
                          },
                          [&](Utf8Counter& utf8) { utf8.reserve(block); }, [](Utf16Counter&) {}},
               counter_);
}

void TextCounter::restart(bool atTextStart) {
    characterChange_ = 0;
    if (ngrams_) {
        ngrams_->restart();
    }
    std::visit(Overloaded{[](SingleByteCounter& single) {
                              single.bytes.clear();
                              // The optional stays set, since add and finish choose their way by
                              // it.
                              if (single.pairs) {
                                  single.pairs->clear();
                              }
                              single.characters = 0;
                          },
                          [&](Utf8Counter& utf8) { utf8.restart(atTextStart); },
                          [&](Utf16Counter& utf16) { utf16.restart(atTextStart); }},
               counter_);
}

void TextCounter::add(std::span<const char> text) {
    if (ngrams_) {
        ngrams_->add(text);
    }
    std::visit(Overloaded{[&](SingleByteCounter& single) {
                              // ByteCounter stays idle with pairs: their table counts each byte as
                              // the first of its pair, with the last byte added apart.
                              if (single.pairs) {
                                  single.pairs->add(text);
                              } else {
                                  single.bytes.add(text);
                              }
                              single.characters += text.size();
                          },
                          [&](Utf8Counter& utf8) { utf8.add(text); },
                          [&](Utf16Counter& utf16) { utf16.add(text); }},
               counter_);
}

void TextCounter::add(const TextModeView& view) {
    add(view.bytes);
    // Kept apart until finish, which adds it once to the characters: 10 characters and a change of
    // -3 give 7.
    characterChange_ += view.characterChange;
}

LetterCounts TextCounter::finish() {
    LetterCounts counts = std::visit(
        Overloaded{[&](SingleByteCounter& single) {
                       if (single.pairs) {
                           LetterCounts letters =
                               lettersOfBytes(single.pairs->bytes(), single.characters, encoding_);
                           letters.ngrams = bigramsOf(*single.pairs, encoding_);
                           return letters;
                       }
                       return lettersOfBytes(single.bytes.counts(), single.characters, encoding_);
                   },
                   [](Utf8Counter& utf8) { return utf8.finish(); },
                   [](Utf16Counter& utf16) { return utf16.finish(); }},
        counter_);
    // Two's complement: a change below zero is taken off.
    counts.characters += static_cast<std::uint64_t>(characterChange_);
    // ngrams_ is never set together with pairs, so this replaces no bigrams from above.
    if (ngrams_) {
        counts.ngrams = ngrams_->finish();
    }
    return counts;
}

NgramCounts TextCounter::pairs() const {
    return ngrams_ ? ngrams_->pairs() : NgramCounts{};
}

NgramCounts TextCounter::endPiece() {
    if (auto* single = std::get_if<SingleByteCounter>(&counter_); single && single->pairs) {
        // The edges have to be read first, because endPiece forgets the first and last byte. It
        // also enters the last byte in a count of its own, without which the byte totals would
        // lack it, as no pair starts with it.
        NgramCounts edges = pairEdges(*single->pairs, encoding_);
        single->pairs->endPiece();
        return edges;
    }
    if (!ngrams_) {
        // An empty result, which append passes over.
        return {};
    }
    return ngrams_->endPiece();  // the letters' counts are sums: no edges
}

LetterCounts countText(std::span<const char> text, Encoding encoding, unsigned ngramLength) {
    // A text held whole begins at the text's start, hence true.
    TextCounter counter(encoding, true, ngramLength);
    counter.add(text);
    return counter.finish();
}
