/*
 * Splits one embedded byte array into eight cost tables, n-grams of one to four symbols with word
 * breaks and then without, and derives from them the figures the solvers measure a reading
 * against. The constructor does all the work in one pass; the accessors afterwards only index its
 * results. The tables are views into the embedded array, not copies.
 */
#include "russian_model.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

// The tables as CMake embeds them from russian_ngrams.bin.
extern const std::size_t kRussianNgramBytesSize;
extern const std::uint8_t kRussianNgramBytes[];

namespace {

std::size_t power(std::size_t base, unsigned exponent) {
    std::size_t result = 1;
    for (unsigned i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

double probabilityOf(std::uint8_t cost) {
    // A cost of 8 is one bit, so probability 1/2; 16 gives 1/4.
    return std::exp2(-static_cast<double>(cost) / kCostScale);
}

}  // namespace

RussianModel::RussianModel() {
    const std::span<const std::uint8_t> bytes(kRussianNgramBytes, kRussianNgramBytesSize);
    std::size_t offset = 0;
    for (const unsigned breaks : {1U, 0U}) {  // the file's order
        const std::size_t symbols = breaks == 1 ? kSymbolCount : kAlphabetSize;
        for (unsigned n = 1; n <= kLongestModelNgram; ++n) {
            const std::size_t size = power(symbols, n);
            if (offset + size > bytes.size()) {
                throw std::logic_error("the Russian n-gram model is cut short");
            }
            const auto table = bytes.subspan(offset, size);
            tables_[breaks][n - 1] = table;
            offset += size;
            // Costs are whole eighths of a bit, so the probabilities read back need not sum to 1;
            // dividing by their total makes the weighted mean exact all the same.
            double total = 0;
            double cost = 0;
            for (const std::uint8_t c : table) {
                const double p = probabilityOf(c);
                total += p;
                cost += p * c;
            }
            expected_[breaks][n - 1] = cost / total;
        }
    }
    const auto letters = tables_[0][0];
    double total = 0;
    for (unsigned i = 0; i < kAlphabetSize; ++i) {
        shares_[i] = probabilityOf(letters[i]);
        total += shares_[i];
    }
    for (double& share : shares_) {
        share /= total;
    }
}

// `length` runs from 1 to kLongestModelNgram and is not checked here.
std::span<const std::uint8_t> RussianModel::costs(unsigned length, bool wordBreaks) const {
    return tables_[wordBreaks ? 1 : 0][length - 1];
}

double RussianModel::expectedCost(unsigned length, bool wordBreaks) const {
    return expected_[wordBreaks ? 1 : 0][length - 1];
}
