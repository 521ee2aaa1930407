// What an n-gram table shows: each n-gram that occurs, with its count and
// its share of all n-grams of that length, most frequent first or in the
// report's order, and perhaps only the first rows; compared with a
// reference, its share there too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "letter_view.h"
#include "ngram_counts.h"

struct NgramViewOptions {
    SortOrder sort = SortOrder::count;
    std::size_t top = 0;  // 0: every row
    // The n-grams of the same length compared with (Russian's, or a
    // document's), or none: not compared.
    std::shared_ptr<const NgramCounts> reference{};
    bool referenceIsSample = false;  // a document's (--compare=FILE), not Russian's

    friend bool operator==(const NgramViewOptions&, const NgramViewOptions&) = default;
};

struct NgramRow {
    std::uint32_t ngram = 0;  // its index in NgramCounts::counts
    std::uint64_t count = 0;
    double share = 0;       // correctly rounded, as a letter's
    double reference = 0;   // the reference's share, correctly rounded, when compared
    double difference = 0;  // share - reference, of the exact shares, when compared
};

struct NgramView {
    unsigned length = 0;
    std::uint64_t total = 0;  // all n-grams, the rows left out by --top too
    std::vector<NgramRow> rows;
    bool compared = false;
    bool againstSample = false;  // compared with a document's n-grams, not Russian's
    // Of all the n-grams against the reference's; none where the text has
    // no n-grams to compare.
    std::optional<double> chiSquared;
};

NgramView makeNgramView(const NgramCounts& counts, const NgramViewOptions& options);

// The letters of an n-gram, each its lower-case index into kLetters.
std::vector<std::uint8_t> lettersOfNgram(unsigned length, std::uint32_t ngram);
// The same in UTF-8, as CSV and JSON write it.
std::string utf8Ngram(unsigned length, std::uint32_t ngram);
