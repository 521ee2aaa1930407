#include "russian_ngrams.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Embedded by the build from russian_ngram_counts.bin.
extern const std::size_t kRussianNgramCountBytesSize;
extern const std::uint8_t kRussianNgramCountBytes[];

namespace {

constexpr std::size_t kBytesPerCount = 4;

}  // namespace

NgramCounts russianNgramCounts(unsigned length) {
    if (length < 2 || length > kLongestNgram) {
        return {};
    }
    // The pairs' counts come first, then the triples'.
    const std::size_t first = length == 2 ? 0 : ngramTableSize(2);
    NgramCounts reference(length);
    const std::span<const std::uint8_t> bytes(kRussianNgramCountBytes, kRussianNgramCountBytesSize);
    if ((first + reference.counts.size()) * kBytesPerCount > bytes.size()) {
        return {};  // a file cut short: nothing to compare with rather than nonsense
    }
    for (std::size_t i = 0; i < reference.counts.size(); ++i) {
        const auto little = bytes.subspan((first + i) * kBytesPerCount, kBytesPerCount);
        std::uint64_t count = 0;
        for (std::size_t b = kBytesPerCount; b-- > 0;) {
            count = count << 8U | little[b];
        }
        reference.counts[i] = count;
    }
    return reference;
}
