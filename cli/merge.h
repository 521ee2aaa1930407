// --merge: the documents of `letterfreq --format=json` added up, so that a
// corpus counted in parts, anywhere, gives the one-machine total.
#pragma once

#include <optional>
#include <ostream>

#include "command_line.h"
#include "failure_report.h"

// Reads each operand (a file, or - for standard input; none, and no list
// of names: standard input) and prints the total in the chosen format,
// exactly as the count of the same files prints it. A document that is not
// letterfreq's, or a total past 64 bits, is reported and no total is
// printed (JSON, which streams the files' entries, is left unclosed);
// returns the status.
int runMerge(const Options& options, std::ostream& out, std::ostream& err);

// Where --compare=- and the run would both read standard input: the
// failure of -, to be reported before either reads it.
std::optional<Failure> standardInputReadTwice(const Options& options);

// --compare=FILE: the total of the document FILE (- for standard input) put
// into the options as the reference of the letters and, under -n, of the
// n-grams. The failure where it cannot be read, is not letterfreq's, has
// no letters, or has no n-grams of the length asked for, and where FILE is -
// and standard input is read for more.
std::optional<Failure> loadComparison(Options& options);
