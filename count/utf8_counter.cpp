#include "utf8_counter.h"

#include <algorithm>

#include "characters.h"
#include "count_kernels.h"
#include "letters.h"

namespace {

// The letter codes of the fast count: the last byte of a two-byte sequence
// led by 0xD0 as it is (0x80..0xBF), led by 0xD1 plus 0x40 (0xC0..0xFF).
// The Cyrillic letters are all such sequences.
std::uint8_t letterOfCode(unsigned code) {
    const char32_t codePoint = code >= 0xC0 ? 0x440 + (code - 0xC0) : 0x400 + (code - 0x80);
    return code >= 0x80 ? letterOfCodePoint(codePoint) : kNotALetter;
}

}  // namespace

const ByteBlock& utf8LetterCodes() {
    static const ByteBlock block = [] {
        std::array<bool, 256> wanted{};
        for (unsigned code = 0; code < wanted.size(); ++code) {
            wanted[code] = letterOfCode(code) != kNotALetter;
        }
        return byteBlockOf(wanted).value();
    }();
    return block;
}

void Utf8Counter::character(char32_t codePoint) {
    countCharacter(counts_, atStart_, codePoint);
}

void Utf8Counter::decode(std::span<const char> bytes) {
    decoder_.feed(bytes, [this](char32_t codePoint) { character(codePoint); });
}

// Room for the codes of a stretch too small for the pair table, from the
// start, so that a counting thread allocates nothing for them.
Utf8Counter::Utf8Counter()
    : letterCodes_(utf8LetterCodes()), codes_(ByteCounter::kPairsFrom / 2 + 16) {}

void Utf8Counter::reserve(std::size_t block) {
    if (block >= ByteCounter::kPairsFrom) {
        letterCodes_.reservePairs();  // its kernels count into the table
    }
}

void Utf8Counter::restart(bool atTextStart) {
    decoder_ = Utf8Decoder();
    atStart_ = atTextStart;
    counts_ = LetterCounts();
    letterCodes_.clear();
}

// A large stretch is checked and counted in one pass, its letters' codes
// into the pair table; a small one's codes are written out and counted a
// byte at a time, which spares a small text the table.
std::size_t Utf8Counter::countWellFormed(std::span<const char> text) {
    const CountKernels& kernels = countKernels();
    Utf8Stretch stretch;
    if (text.size() >= ByteCounter::kPairsFrom) {
        stretch = kernels.utf8Pairs(text.data(), text.size(), letterCodes_.pairsFor(text.size()));
    } else {
        stretch = kernels.utf8Chunks(text.data(), text.size(), codes_.data());
        letterCodes_.add(std::span<const char>(codes_).first((stretch.checked + 1) / 2));
    }
    counts_.characters += stretch.characters;
    return stretch.checked;
}

void Utf8Counter::add(std::span<const char> block) {
    // The decoder takes what the chunks cannot: the start (a byte-order
    // mark), anything not plainly well formed, sequences across the ends of
    // stretches and blocks, and the last few bytes.
    constexpr std::size_t kDecoderStretch = 64;
    constexpr std::size_t kChunkedStretch = kUtf8Piece;
    while (!block.empty()) {
        if (decoder_.atBoundary() && !atStart_) {
            // A stretch at a time, so that the codes stay small and in cache
            // however large the block (a held text is one block).
            const std::size_t counted =
                countWellFormed(block.first(std::min(block.size(), kChunkedStretch)));
            block = block.subspan(counted);
            if (counted > 0) {
                continue;
            }
        }
        const std::span<const char> stretch = block.first(std::min(block.size(), kDecoderStretch));
        decode(stretch);
        block = block.subspan(stretch.size());
    }
}

LetterCounts Utf8Counter::finish() {
    decoder_.finish([this](char32_t codePoint) { character(codePoint); });
    LetterCounts counts = counts_;
    const ByteCounts codes = letterCodes_.counts();
    for (unsigned code = 0x80; code < 0x100; ++code) {
        const std::uint8_t letter = letterOfCode(code);
        if (letter != kNotALetter) {
            counts.counts[letter] += codes[code];
        }
    }
    return counts;
}
