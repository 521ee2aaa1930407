#include "letter_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "reference_comparison.h"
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

constexpr std::uint64_t kLeastSixDigits = 100000;

// The next decimal digit of remainder / total (remainder < total), the
// remainder left in its place; for a total past a tenth of 64 bits, ten
// additions modulo the total, so that no product overflows.
std::uint64_t nextDigit(std::uint64_t& remainder, std::uint64_t total) {
    if (total <= std::numeric_limits<std::uint64_t>::max() / 10) {
        const std::uint64_t tenfold = remainder * 10;  // no overflow: remainder < total
        remainder = tenfold % total;
        return tenfold / total;
    }
    std::uint64_t digit = 0;
    std::uint64_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        if (sum >= total - remainder) {
            sum -= total - remainder;
            ++digit;
        } else {
            sum += remainder;
        }
    }
    remainder = sum;
    return digit;
}

// (whole + remainder / total) * 10^exponent, for whole < 10^6 and
// remainder < total, rounded to six significant digits, ties to even; the
// double returned is so near those digits that %g prints them.
double rounded(std::uint64_t whole, std::uint64_t remainder, std::uint64_t total, int exponent) {
    if (whole == 0 && remainder == 0) {
        return 0;
    }
    while (whole < kLeastSixDigits) {
        whole = whole * 10 + nextDigit(remainder, total);
        --exponent;
    }
    const std::uint64_t toNext = total - remainder;  // what the remainder falls short of 1 by
    if (remainder > toNext || (remainder == toNext && whole % 2 == 1)) {
        ++whole;
    }
    if (whole == kLeastSixDigits * 10) {
        whole = kLeastSixDigits;
        ++exponent;
    }
    double scale = 1;
    for (int i = 0; i < std::abs(exponent); ++i) {
        scale *= 10;
    }
    const auto digits = static_cast<double>(whole);
    return exponent < 0 ? digits / scale : digits * scale;
}

// Russian's share of a letter in hundredths of a percent, as the table has it.
std::uint64_t referenceHundredths(std::size_t row) {
    return static_cast<std::uint64_t>(std::lround(kRussianShares[row] * 100.0f));
}

// count * 100 / letters - hundredths / 100, rounded as the shares are.
double differenceOf(std::uint64_t count, std::uint64_t letters, std::uint64_t hundredths) {
    // count * 10^4 / letters = whole + remainder / total
    const std::uint64_t total = std::max<std::uint64_t>(letters, 1);
    std::uint64_t whole = count / total;
    std::uint64_t remainder = count % total;
    for (int i = 0; i < 4; ++i) {
        whole = whole * 10 + nextDigit(remainder, total);
    }
    if (whole >= hundredths) {
        return rounded(whole - hundredths, remainder, total, -2);
    }
    if (remainder == 0) {
        return -rounded(hundredths - whole, 0, total, -2);
    }
    return -rounded(hundredths - whole - 1, total - remainder, total, -2);
}

// The chance that two letters drawn from the text are the same: none for
// fewer than two letters, which have no pair to draw.
std::optional<double> coincidenceOf(const std::vector<ViewRow>& rows, std::uint64_t letters) {
    if (letters < 2) {
        return std::nullopt;
    }
    double coincidences = 0;
    for (const ViewRow& row : rows) {
        const auto observed = static_cast<double>(row.count);
        coincidences += observed * (observed - 1);
    }
    const auto all = static_cast<double>(letters);
    return coincidences / (all * (all - 1));
}

// Pearson's statistic of the folded counts against Russian's shares, none
// where there are no letters, and the index of coincidence.
void compareWithRussian(LetterView& view) {
    const std::uint64_t letters =
        std::accumulate(view.rows.begin(), view.rows.end(), std::uint64_t{0},
                        [](std::uint64_t sum, const ViewRow& row) { return sum + row.count; });
    const double referenceTotal =
        std::accumulate(kRussianShares.begin(), kRussianShares.end(), 0.0);
    const auto all = static_cast<double>(letters);
    double chiSquared = 0;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        ViewRow& row = view.rows[i];
        row.reference = static_cast<double>(referenceHundredths(i)) / 100;
        row.difference = differenceOf(row.count, letters, referenceHundredths(i));
        const double expected = all * kRussianShares[i] / referenceTotal;
        const double observed = static_cast<double>(row.count);
        if (letters > 0) {
            chiSquared += (observed - expected) * (observed - expected) / expected;
        }
    }
    if (letters > 0) {
        view.chiSquared = chiSquared;
    }
    view.letters = letters;
    view.indexOfCoincidence = coincidenceOf(view.rows, letters);
    view.compared = true;
}

// The same against a document's letters, folded, whose shares are exact.
void compareWithCounts(LetterView& view, const LetterCounts& reference) {
    const std::vector<ViewRow> referenceRows = foldedRows(reference);
    std::vector<std::uint64_t> counts;
    std::vector<std::uint64_t> referenceCounts;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        counts.push_back(view.rows[i].count);
        referenceCounts.push_back(referenceRows[i].count);
    }
    const std::uint64_t letters = sumOf(counts);
    const std::uint64_t referenceLetters = sumOf(referenceCounts);
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        ViewRow& row = view.rows[i];
        row.reference = percentOf(referenceCounts[i], referenceLetters);
        row.difference = shareDifference(row.count, letters, referenceCounts[i], referenceLetters);
    }
    view.chiSquared = chiSquaredAgainst(counts, referenceCounts);
    view.letters = letters;
    view.indexOfCoincidence = coincidenceOf(view.rows, letters);
    view.compared = true;
    view.againstSample = true;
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
        row.share = percentOf(row.count, ofLetters ? letters : counts.characters);
    }
    if (options.compare && options.reference) {
        compareWithCounts(view, *options.reference);
    } else if (options.compare) {
        compareWithRussian(view);
    }
    if (options.sort == SortOrder::count) {
        std::stable_sort(view.rows.begin(), view.rows.end(),
                         [](const ViewRow& a, const ViewRow& b) { return a.count > b.count; });
    }
    if (options.top != 0 && view.rows.size() > options.top) {
        view.rows.resize(options.top);
    }
    return view;
}

double percentOf(std::uint64_t count, std::uint64_t total) {
    if (total == 0) {
        return 0;
    }
    return rounded(count / total, count % total, total, 2);
}
