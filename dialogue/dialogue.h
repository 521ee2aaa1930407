// The dialogue: ask for a path, analyse the file, print the table, ask
// whether to go on; until the answer 0 or the end of input.
#pragma once

#include <istream>
#include <ostream>

#include "encodings.h"
#include "letter_view.h"
#include "ngram_view.h"

// The longest path that the dialogue accepts, in bytes.
inline constexpr std::size_t kMaxPathLength = 254;

using ScreenClearer = void (*)(std::ostream& out);

// How the tables look (the report's own table unless options say other),
// which encoding the files are read in (Windows-1251 unless told other or
// the bytes decisively say other),
// whether a long read shows its progress on `err`, and how many threads
// count each file (0: one per processor available).
struct DialogueOptions {
    ViewOptions view;
    bool chart = false;
    bool progress = false;
    EncodingChoice encoding = kWindows1251UnlessDecisive;
    unsigned ngramLength = 1;  // 2 or 3: their table after each letter table
    NgramViewOptions ngrams;
    unsigned jobs = 0;
};

// Returns the program's exit status.
int runDialogue(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen,
                const DialogueOptions& options = {});
