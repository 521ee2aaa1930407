#include "letter_view.h"

#include <algorithm>
#include <numeric>

#include "russian_language.h"

namespace {

// 33 rows: а..я then ё, each both cases.
std::vector<ViewRow> foldedRows(const LetterCounts& counts) {
    std::vector<ViewRow> rows(kFoldedLetterCount);
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        ViewRow& row = rows[kLetters[i].folded];
        if (!kLetters[i].upperCase) {
            row.letter = static_cast<std::uint8_t>(i);
        }
        row.count += counts.counts[i];
    }
    return rows;
}

std::vector<ViewRow> separateRows(const LetterCounts& counts) {
    std::vector<ViewRow> rows;
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        rows.push_back({static_cast<std::uint8_t>(i), counts.counts[i]});
    }
    return rows;
}

// Pearson's statistic of the folded counts against Russian's shares, and
// the chance that two letters drawn from the text are the same.
void compareWithRussian(LetterView& view) {
    const double letters = std::accumulate(
        view.rows.begin(), view.rows.end(), 0.0,
        [](double sum, const ViewRow& row) { return sum + static_cast<double>(row.count); });
    const double referenceTotal =
        std::accumulate(kRussianShares.begin(), kRussianShares.end(), 0.0);
    double coincidences = 0;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        ViewRow& row = view.rows[i];
        row.reference = kRussianShares[i];
        row.difference = row.share - row.reference;
        const double expected = letters * kRussianShares[i] / referenceTotal;
        const double observed = static_cast<double>(row.count);
        if (letters > 0) {
            view.chiSquared += (observed - expected) * (observed - expected) / expected;
        }
        coincidences += observed * (observed - 1);
    }
    view.indexOfCoincidence = letters >= 2 ? coincidences / (letters * (letters - 1)) : 0;
    view.compared = true;
}

}  // namespace

LetterView makeView(const LetterCounts& counts, const ViewOptions& options) {
    const bool folded = options.ignoreCase || options.compare;
    const bool ofLetters = options.share == ShareBase::letters || options.compare;
    LetterView view;
    view.rows = folded ? foldedRows(counts) : separateRows(counts);
    const std::uint64_t letters =
        std::accumulate(counts.counts.begin(), counts.counts.end(), std::uint64_t{0});
    for (ViewRow& row : view.rows) {
        row.share = shareOf(row.count, ofLetters ? letters : counts.characters);
    }
    if (options.compare) {
        compareWithRussian(view);
    }
    if (options.sort == SortOrder::count) {
        std::stable_sort(view.rows.begin(), view.rows.end(),
                         [](const ViewRow& a, const ViewRow& b) { return a.count > b.count; });
    }
    return view;
}
