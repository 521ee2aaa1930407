// What the table shows of a text's letter counts: folded or not, in which
// order, with which share, and compared with Russian or not.
#pragma once

#include <cstdint>
#include <vector>

#include "letter_counts.h"

enum class SortOrder { alphabet, count };
enum class ShareBase { characters, letters };

struct ViewOptions {
    SortOrder sort = SortOrder::alphabet;
    bool ignoreCase = false;
    ShareBase share = ShareBase::characters;
    bool compare = false;  // implies ignoreCase and ShareBase::letters

    friend bool operator==(const ViewOptions&, const ViewOptions&) = default;
};

struct ViewRow {
    std::uint8_t letter = 0;  // index into kLetters; the lower-case one when folded
    std::uint64_t count = 0;
    float share = 0;
    float reference = 0;   // the letter's share in Russian, when compared
    float difference = 0;  // share - reference, when compared
};

struct LetterView {
    std::vector<ViewRow> rows;
    bool compared = false;
    double chiSquared = 0;          // of the counts against Russian, when compared
    double indexOfCoincidence = 0;  // of the folded letters, when compared
};

LetterView makeView(const LetterCounts& counts, const ViewOptions& options);
