// The command line's work: each FILE counted and its table (or CSV, or
// JSON) written, failures reported as they come, the total last.
#pragma once

#include <ostream>

#include "command_line.h"

// Returns the exit status: 0 when every file was analysed, 1 otherwise.
int runFiles(const Options& options, std::ostream& out, std::ostream& err);

// The table's drawing for these options and this console.
TableStyle tableStyle(const Options& options);

// The total of several files as a table (headed "=== Итого ===") or as CSV
// rows with an empty file name; JSON has it in its document.
void writeTotal(std::ostream& out, const LetterCounts& total, const Options& options);
