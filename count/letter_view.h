// What the table shows of a text's letter counts: folded or not, in which
// order, with which share, and compared with Russian or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "letter_counts.h"

enum class SortOrder { alphabet, count };
enum class ShareBase { characters, letters };

struct ViewOptions {
    SortOrder sort = SortOrder::alphabet;
    bool ignoreCase = false;
    ShareBase share = ShareBase::characters;
    bool compare = false;  // implies ignoreCase and ShareBase::letters
    std::size_t top = 0;   // the first rows only; 0: every row
    // What compare compares with: a document's letters (--compare=FILE), or
    // none for Russian's (the National Corpus table).
    std::shared_ptr<const LetterCounts> reference{};

    friend bool operator==(const ViewOptions&, const ViewOptions&) = default;
};

// The figures of a row as every format prints them: the exact value
// correctly rounded to six significant digits (a double that %g prints so).
struct ViewRow {
    std::uint8_t letter = 0;  // index into kLetters; the lower-case one when folded
    std::uint64_t count = 0;
    double share = 0;
    double reference = 0;   // the letter's share in Russian (or the reference), when compared
    double difference = 0;  // share - reference, of the exact share, when compared
};

struct LetterView {
    std::vector<ViewRow> rows;
    bool compared = false;
    // Compared with a document's letters (--compare=FILE), not Russian's.
    bool againstSample = false;
    // The letters compared, when compared.
    std::uint64_t letters = 0;
    // Of the counts against the reference, when compared; none for a text
    // without letters, which has nothing to compare.
    std::optional<double> chiSquared;
    // Of the folded letters, when compared; none for fewer than two letters.
    std::optional<double> indexOfCoincidence;
};

LetterView makeView(const LetterCounts& counts, const ViewOptions& options);

// count * 100 / total, correctly rounded to six significant digits (ties to
// even) by integer arithmetic, as no floating-point division is for every
// pair; 0 when the total is. The count must not exceed the total.
double percentOf(std::uint64_t count, std::uint64_t total);
