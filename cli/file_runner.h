// The command line's work: each FILE counted and its table (or CSV, or
// JSON) written, failures reported as they come, the total last.
#pragma once

#include <ostream>

#include "command_line.h"

// Returns the exit status: 0 when every file was analysed, 1 otherwise.
int runFiles(const Options& options, std::ostream& out, std::ostream& err);

// Flushes standard output; on failure reports it and gives false. Where an
// earlier write already failed, its reason is errno's, which the caller
// cleared before writing.
bool flushOutput(std::ostream& out, std::ostream& err);
