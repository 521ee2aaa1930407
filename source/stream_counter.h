// Counts a file's letters as it is read, block by block, by the text-mode
// rules: nothing of the text is kept, so any size takes the same memory.
#pragma once

#include <cstddef>
#include <span>

#include "encodings.h"
#include "letter_counts.h"
#include "read_progress.h"
#include "readable.h"

// What a count is to find: the text's letters in the encoding chosen (or
// detected), and its letter n-grams where asked.
struct CountRequest {
    EncodingChoice encoding;
    unsigned ngramLength = 1;  // 2 or 3: those n-grams as well
};

struct StreamCount {
    LetterCounts counts;
    Encoding encoding = Encoding::cp1251;  // the one given, or the one detected
    bool detected = false;
    NgramCounts pairs;  // countStream with triples: their pairs as well, from the same read
};

// In the encoding chosen, or in the one that the first block shows. Throws
// ReadFailure when the file cannot be read to its end.
StreamCount countStream(Readable& file, const CountRequest& request,
                        const ReadProgress& progress = {});
