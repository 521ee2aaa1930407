/*
 * Adds a text's counts to a running total only where each sum fits: n-gram lengths are compared
 * first, then the sums are tried, and the addition comes last, so a refusal leaves the total as it
 * was.
 */
#include "letter_counts.h"

#include <limits>
#include <span>

#include "translation.h"

namespace {

bool sumsFit(std::span<const std::uint64_t> sums, std::span<const std::uint64_t> more) {
    for (std::size_t i = 0; i < sums.size() && i < more.size(); ++i) {
        // Compares with the room left, as the sum itself would wrap: 5 more fit only a sum up to
        // max - 5.
        if (sums[i] > std::numeric_limits<std::uint64_t>::max() - more[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> LetterCounts::addChecked(const LetterCounts& other, bool first) {
    if (!first && ngrams.length != other.ngrams.length) {
        return ngrams.empty() || other.ngrams.empty()
                   ? translated("n-grams in some files and not in others")
                   : translated("n-grams of another length than the files before");
    }
    const std::uint64_t otherCharacters = other.characters;
    if (!sumsFit(counts, other.counts) || !sumsFit({&characters, 1}, {&otherCharacters, 1}) ||
        !sumsFit(ngrams.counts, other.ngrams.counts)) {
        return translated("the total would not fit in 64 bits");
    }
    *this += other;
    return std::nullopt;
}
