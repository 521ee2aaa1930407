#include "pair_counter.h"

#include <algorithm>

#include "count_kernels.h"
#include "load_word.h"

namespace {

// A counter takes at most one increment a byte: 32 bits never wrap within.
constexpr std::uint64_t kFoldEvery = std::uint64_t{1} << 31;

// The seven pairs inside an eight-byte word, `times` over. Written out: as
// a loop, its speed hung on where the loop fell against the lines of the
// instruction cache, which any change elsewhere moves (1 GiB in 0.85 s or
// in 1.1 s from one build to the next).
inline void addInside(std::uint32_t* pairs, std::uint64_t word, std::uint32_t times) {
    pairs[word & 0xFFFF] += times;
    pairs[(word >> 8) & 0xFFFF] += times;
    pairs[(word >> 16) & 0xFFFF] += times;
    pairs[(word >> 24) & 0xFFFF] += times;
    pairs[(word >> 32) & 0xFFFF] += times;
    pairs[(word >> 40) & 0xFFFF] += times;
    pairs[(word >> 48) & 0xFFFF] += times;
}

}  // namespace

// Little-endian: a word's low byte comes first. The pair across from the
// byte before, then the seven inside. A run of identical words (a file of
// zeros, say) is counted in registers, which keeps repeated increments of
// one counter from stalling on each other.
std::size_t countAdjacentPairs(const char* text, std::size_t size, std::uint32_t* pairs,
                               unsigned char& previousByte) {
    unsigned char previous = previousByte;  // in a register, whatever the stores touch
    std::uint64_t run = 0;
    std::uint32_t repeats = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t word = loadWord(text + i);
        ++pairs[std::size_t{previous} | (word & 0xFF) << 8];
        previous = static_cast<unsigned char>(word >> 56);
        if (word == run) {
            ++repeats;
            continue;
        }
        addInside(pairs, run, repeats);
        run = word;
        repeats = 1;
    }
    addInside(pairs, run, repeats);
    previousByte = previous;
    return i;
}

PairCounter::PairCounter() : pairs_(std::size_t{1} << 16) {}

void PairCounter::clear() {
    std::fill(pairs_.begin(), pairs_.end(), 0);
    folded_.clear();
    lastBytes_ = {};
    first_.reset();
    previous_.reset();
    sinceFold_ = 0;
}

void PairCounter::add(std::span<const char> block) {
    // A slice at a time, so that a block of more than the fold's bytes (the
    // dialogue's whole text is one) cannot wrap a counter within it.
    while (block.size() > kFoldEvery) {
        add(block.first(kFoldEvery));
        block = block.subspan(kFoldEvery);
    }
    if (block.empty()) {
        return;
    }
    if (sinceFold_ + block.size() >= kFoldEvery) {
        fold();
    }
    sinceFold_ += block.size();
    std::size_t i = 0;
    if (!previous_) {
        first_ = static_cast<unsigned char>(block[0]);
        previous_ = first_;
        i = 1;
    }
    unsigned char previous = *previous_;
    i += countKernels().adjacentPairs(block.data() + i, block.size() - i, pairs_.data(), previous);
    for (; i < block.size(); ++i) {
        const auto byte = static_cast<unsigned char>(block[i]);
        ++pairs_[std::size_t{previous} | std::size_t{byte} << 8];
        previous = byte;
    }
    previous_ = previous;
}

void PairCounter::endPiece() {
    if (previous_) {
        ++lastBytes_[*previous_];
    }
    first_.reset();
    previous_.reset();
}

void PairCounter::fold() {
    folded_.resize(pairs_.size());
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        folded_[i] += pairs_[i];
    }
    std::fill(pairs_.begin(), pairs_.end(), 0);
    sinceFold_ = 0;
}

std::uint64_t PairCounter::pair(unsigned char first, unsigned char second) const {
    const std::size_t index = first | std::size_t{second} << 8;
    return pairs_[index] + (folded_.empty() ? 0 : folded_[index]);
}

ByteCounts PairCounter::bytes() const {
    ByteCounts counts = lastBytes_;
    if (previous_) {
        ++counts[*previous_];
    }
    // Row by row, in loops that vectorise: a row holds one second byte.
    for (std::size_t second = 0; second < 256; ++second) {
        const std::uint32_t* row = pairs_.data() + second * 256;
        for (std::size_t first = 0; first < 256; ++first) {
            counts[first] += row[first];
        }
        if (!folded_.empty()) {
            for (std::size_t first = 0; first < 256; ++first) {
                counts[first] += folded_[second * 256 + first];
            }
        }
    }
    return counts;
}
