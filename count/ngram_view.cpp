/*
 * Turns a table of n-gram counts into rows to show, and an n-gram's index back into its letters.
 * makeNgramView totals the whole table first, then makes the rows, compares them with a reference
 * if one fits, sorts, and cuts to the top rows last. The total, the shares and chi-squared
 * therefore cover the n-grams that the cut leaves out.
 */
#include "ngram_view.h"

#include <algorithm>

#include "reference_comparison.h"

namespace {

// The lower-case letter of each folded row.
constexpr auto kLowerOfFolded = [] {
    std::array<std::uint8_t, kFoldedLetterCount> lower{};
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        if (!kLetters[i].upperCase) {
            lower[kLetters[i].folded] = static_cast<std::uint8_t>(i);
        }
    }
    return lower;
}();

}  // namespace

NgramView makeNgramView(const NgramCounts& counts, const NgramViewOptions& options) {
    NgramView view;
    view.length = counts.length;
    for (const std::uint64_t count : counts.counts) {
        view.total += count;
    }
    for (std::size_t i = 0; i < counts.counts.size(); ++i) {
        if (counts.counts[i] != 0) {
            view.rows.push_back({static_cast<std::uint32_t>(i), counts.counts[i],
                                 percentOf(counts.counts[i], view.total)});
        }
    }
    const NgramCounts* reference = options.reference.get();
    // A row's index is looked up in the reference's table as it stands, so both need the same
    // length and the same size; otherwise the view stays uncompared.
    if (reference != nullptr && !counts.empty() && reference->length == counts.length &&
        reference->counts.size() == counts.counts.size()) {
        const std::uint64_t referenceTotal = sumOf(reference->counts);
        for (NgramRow& row : view.rows) {
            const std::uint64_t referenceCount = reference->counts[row.ngram];
            row.reference = percentOf(referenceCount, referenceTotal);
            row.difference = shareDifference(row.count, view.total, referenceCount, referenceTotal);
        }
        view.chiSquared = chiSquaredAgainst(counts.counts, reference->counts);
        view.compared = true;
        view.againstSample = options.referenceIsSample;
    }
    // The index orders the rows as the report orders letters: а..я, then ё.
    if (options.sort == SortOrder::count) {
        // Stable, so that n-grams of equal count stay in index order.
        std::stable_sort(view.rows.begin(), view.rows.end(),
                         [](const NgramRow& a, const NgramRow& b) { return a.count > b.count; });
    }
    if (options.top != 0 && view.rows.size() > options.top) {
        view.rows.resize(options.top);
    }
    return view;
}

std::vector<std::uint8_t> lettersOfNgram(unsigned length, std::uint32_t ngram) {
    std::vector<std::uint8_t> letters(length);
    // The index is a number in base 33, read from its last digit: 35 gives 2, then 1, then 0,
    // which is абв. The length has to be given, since leading а are zeros: as a pair, 35 is бв.
    for (std::size_t i = length; i-- > 0;) {
        letters[i] = kLowerOfFolded[ngram % kFoldedLetterCount];
        ngram /= static_cast<std::uint32_t>(kFoldedLetterCount);
    }
    return letters;
}

std::string utf8Ngram(unsigned length, std::uint32_t ngram) {
    std::string text;
    for (const std::uint8_t letter : lettersOfNgram(length, ngram)) {
        const Utf8Letter bytes = utf8Of(kLetters[letter]);
        text.append(bytes.data(), bytes.size());
    }
    return text;
}
