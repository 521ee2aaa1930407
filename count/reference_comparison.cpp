/*
 * Sums counts and measures how far they stand from a reference's, as chi-squared over whole tables
 * and as a difference of percentages for one entry.
 */
#include "reference_comparison.h"

#include <cstddef>
#include <numeric>

namespace {

constexpr double kUnseenShare = 0.5;  // of one occurrence

double ratio(std::uint64_t count, std::uint64_t total) {
    return total == 0 ? 0.0 : static_cast<double>(count) * 100.0 / static_cast<double>(total);
}

}  // namespace

std::uint64_t sumOf(std::span<const std::uint64_t> counts) {
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

std::optional<double> chiSquaredAgainst(std::span<const std::uint64_t> counts,
                                        std::span<const std::uint64_t> reference) {
    const std::uint64_t total = sumOf(counts);
    const std::uint64_t referenceTotal = sumOf(reference);
    if (total == 0 || referenceTotal == 0 || counts.size() != reference.size()) {
        return std::nullopt;
    }
    // Brings the reference to the size of the text: with totals of 200 and 1000, a reference count
    // of 50 expects 10, and a count of 14 adds 16 / 10 = 1.6.
    const double scale = static_cast<double>(total) / static_cast<double>(referenceTotal);
    double sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0 && reference[i] == 0) {
            continue;
        }
        // Never zero, as both totals are above zero here and an unseen cell counts as half, so the
        // division below holds.
        const double expected =
            scale * (reference[i] == 0 ? kUnseenShare : static_cast<double>(reference[i]));
        const double difference = static_cast<double>(counts[i]) - expected;
        sum += difference * difference / expected;
    }
    return sum;
}

double shareDifference(std::uint64_t count, std::uint64_t total, std::uint64_t referenceCount,
                       std::uint64_t referenceTotal) {
    return ratio(count, total) - ratio(referenceCount, referenceTotal);
}
