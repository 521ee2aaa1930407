// Counts a file's letters as it is read, block by block, by the text-mode
// rules: nothing of the text is kept, so any size takes the same memory.
#pragma once

#include "input_file.h"
#include "letter_counts.h"
#include "read_progress.h"

// Throws ReadFailure when the file cannot be read to its end.
LetterCounts countStream(InputFile& file, const ReadProgress& progress = {});
