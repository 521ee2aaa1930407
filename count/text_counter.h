// Counts the letters of text-mode text in a given encoding, block by block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "byte_counts.h"
#include "encodings.h"
#include "letter_counts.h"
#include "ngram_counter.h"
#include "pair_counter.h"
#include "text_mode.h"
#include "utf16_counter.h"
#include "utf8_counter.h"

// A single-byte encoding's bytes: one character each. With letter pairs,
// every pair of bytes instead, which holds the bytes' counts too.
struct SingleByteCounter {
    ByteCounter bytes;
    std::optional<PairCounter> pairs;
    std::uint64_t characters = 0;
};

// The counts of pieces of a text add up to the text's when each piece ends
// where nothing runs across (see the cuts below).
class TextCounter {
  public:
    // `atTextStart`: the piece is the text's first (in UTF-8, a byte-order
    // mark there is none). `ngramLength` 2 or 3 counts those n-grams too.
    // Takes only the memory that the encoding's counter needs.
    explicit TextCounter(Encoding encoding, bool atTextStart = true, unsigned ngramLength = 1);
    // Back to nothing counted, keeping its memory, for another piece.
    void restart(bool atTextStart);
    void add(std::span<const char> text);
    // Claims now all the memory that counting blocks of up to `block` bytes
    // would claim later: a counter on a thread of its own then counts
    // without allocating.
    void reserve(std::size_t block);
    // Raw bytes that the text-mode rules would change only in their
    // characters (see TextModeView).
    void add(const TextModeView& view);
    LetterCounts finish();
    // With triples, after finish(): the pairs of the same text, from the
    // same count; nothing otherwise.
    NgramCounts pairs() const;
    // Ends a piece whose counts go on with the next one's (a pipe's pieces,
    // counted out of their order): its n-grams' first and last letters, to
    // be joined in order.
    NgramCounts endPiece();

  private:
    Encoding encoding_;
    std::variant<SingleByteCounter, Utf8Counter, Utf16Counter> counter_;
    std::int64_t characterChange_ = 0;
    std::optional<NgramCounter> ngrams_;
};

// A byte that is no UTF-8 continuation starts a new character whatever came
// before it, even in ill-formed text; so does any byte after three
// continuations, which end every sequence.
inline bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// UTF-16's unit of two bytes in the encoding's order.
inline char16_t unitAt(Encoding encoding, std::span<const char> bytes, std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(encoding == Encoding::utf16be ? (first << 8 | second)
                                                               : (second << 8 | first));
}

// Whether the raw bytes of a file (before the text-mode rules, as the
// ranges of a file are) may be cut before bytes[at], which stands at
// `offset` in the file, without changing the count: no CR LF pair and no
// UTF-8 sequence across; in UTF-16 a whole unit on each side, and neither a
// CR unit nor a surrogate pair across. `at` is at least 2.
inline bool cleanRawCut(Encoding encoding, std::span<const char> bytes, std::size_t at,
                        std::uint64_t offset) {
    if (isUtf16(encoding)) {
        const char16_t before = unitAt(encoding, bytes, at - 2);
        return offset % 2 == 0 && before != u'\r' && !isHighSurrogate(before);
    }
    return bytes[at - 1] != '\r' && (encoding != Encoding::utf8 || !isContinuation(bytes[at]));
}

// The last place in the final few bytes of text-mode text (a pipe's piece)
// where it may be cut without changing the count: what follows it starts
// the next piece. 0 where there is none, in a text of a few bytes.
inline std::size_t lastCleanCut(Encoding encoding, std::span<const char> text) {
    if (isUtf16(encoding)) {
        std::size_t cut = text.size() & ~std::size_t{1};
        if (cut >= 2 && isHighSurrogate(unitAt(encoding, text, cut - 2))) {
            cut -= 2;  // the pair stays whole in the next piece
        }
        return cut;
    }
    if (encoding != Encoding::utf8) {
        return text.size();  // one character a byte, CR LF pairs already read
    }
    constexpr std::size_t kLongestSequence = 4;
    for (std::size_t cut = text.size(); cut > 0 && cut + kLongestSequence > text.size(); --cut) {
        const std::size_t at = cut - 1;
        const bool afterThreeContinuations = at >= 3 && isContinuation(text[at - 1]) &&
                                             isContinuation(text[at - 2]) &&
                                             isContinuation(text[at - 3]);
        if (at > 0 && (!isContinuation(text[at]) || afterThreeContinuations)) {
            return at;
        }
    }
    return 0;
}

// All of a text held in memory.
LetterCounts countText(std::span<const char> text, Encoding encoding, unsigned ngramLength = 1);
