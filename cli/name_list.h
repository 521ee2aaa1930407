// --files0-from: FILE names read from a file, each ended by a NUL, as du
// and wc read them; for more names than a command line can hold.
#pragma once

#include <ostream>

#include "command_line.h"

// Appends the names in options.filesFrom (- for standard input) to
// options.files; false after reporting why they cannot be read.
bool addNamesFromList(Options& options, std::ostream& err);
