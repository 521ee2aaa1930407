#include "byte_counts.h"

#include <algorithm>
#include <vector>

#include "count_kernels.h"
#include "load_word.h"

namespace {

// Each pair counter takes at most half a slice's bytes, so 32 bits never wrap.
constexpr std::size_t kSliceSize = std::size_t{1} << 30;

// Inline: without the hint GCC keeps four calls in the hot loop, which costs
// a tenth of the counting speed.
inline void addPairs(std::uint32_t* pairs, std::uint64_t word, std::uint32_t times) {
    pairs[word & 0xFFFF] += times;
    pairs[(word >> 16) & 0xFFFF] += times;
    pairs[(word >> 32) & 0xFFFF] += times;
    pairs[word >> 48] += times;
}

// Row by row (a row: the pairs of one high byte of the index): the high
// bytes' counts are the rows' sums, and the low bytes' the rows added up,
// both in loops that vectorise. (Counter by counter, a row's high byte was
// one chain of 256 dependent additions, a third of a 1 MiB range's count.)
void foldPairs(const std::vector<std::uint32_t>& pairs, ByteCounts& counts) {
    for (std::size_t high = 0; high < 256; ++high) {
        const std::uint32_t* row = pairs.data() + high * 256;
        std::uint64_t rowSum = 0;
        for (std::size_t low = 0; low < 256; ++low) {
            counts[low] += row[low];
            rowSum += row[low];
        }
        counts[high] += rowSum;
    }
}

void addBytes(std::span<const char> text, ByteCounts& counts) {
    for (const char c : text) {
        ++counts[static_cast<unsigned char>(c)];
    }
}

}  // namespace

// Half the increments of a byte table, and the pairs of real text stay in
// cache. A run of identical 16-byte chunks (a file of zeros, say) is counted
// in registers, which keeps repeated increments of one counter from stalling
// on each other.
std::size_t countBytePairs(const char* text, std::size_t size, std::uint32_t* pairs) {
    std::uint64_t previousLow = 0;
    std::uint64_t previousHigh = 0;
    std::uint32_t repeats = 0;  // occurrences of the previous chunk not yet added
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const std::uint64_t low = loadWord(text + i);
        const std::uint64_t high = loadWord(text + i + 8);
        if (((low ^ previousLow) | (high ^ previousHigh)) == 0) {
            ++repeats;
            continue;
        }
        addPairs(pairs, previousLow, repeats);
        addPairs(pairs, previousHigh, repeats);
        previousLow = low;
        previousHigh = high;
        repeats = 1;
    }
    addPairs(pairs, previousLow, repeats);
    addPairs(pairs, previousHigh, repeats);
    return i;
}

void ByteCounter::clear() {
    if (inPairs_ > 0) {
        std::fill(pairs_.begin(), pairs_.end(), 0);  // only what was touched
    }
    counts_ = {};
    inPairs_ = 0;
}

void ByteCounter::reserve() {
    if (countsBytesInPairs(wanted_.has_value())) {
        reservePairs();
    }
}

void ByteCounter::reservePairs() {
    if (pairs_.empty()) {
        pairs_.resize(std::size_t{1} << 16);
    }
}

std::uint32_t* ByteCounter::pairsFor(std::size_t bytes) {
    reservePairs();
    if (inPairs_ + bytes > kSliceSize) {
        fold();
    }
    inPairs_ += bytes;
    return pairs_.data();
}

void ByteCounter::add(std::span<const char> block) {
    while (block.size() > kSliceSize) {
        add(block.first(kSliceSize));
        block = block.subspan(kSliceSize);
    }
    if (block.size() < kPairsFrom) {
        addBytes(block, counts_);
        return;
    }
    if (wanted_) {
        block = block.subspan(
            countKernels().byteBlock(block.data(), block.size(), *wanted_, counts_.data()));
        if (block.size() < kPairsFrom) {
            addBytes(block, counts_);
            return;
        }
    }
    if (!countsBytesInPairs(false)) {
        addBytes(block, counts_);
        return;
    }
    const std::size_t counted =
        countKernels().bytePairs(block.data(), block.size(), pairsFor(block.size()));
    addBytes(block.subspan(counted), counts_);
}

void ByteCounter::fold() {
    foldPairs(pairs_, counts_);
    std::fill(pairs_.begin(), pairs_.end(), 0);
    inPairs_ = 0;
}

ByteCounts ByteCounter::counts() const {
    ByteCounts counts = counts_;
    if (inPairs_ > 0) {
        foldPairs(pairs_, counts);
    }
    if (wanted_) {
        for (unsigned byte = 0; byte < counts.size(); ++byte) {
            if (!wanted_->holds(byte)) {
                counts[byte] = 0;
            }
        }
    }
    return counts;
}
