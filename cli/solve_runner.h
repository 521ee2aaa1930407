// --solve: each FILE's cipher solved from a sample of its start, then its
// plaintext written as the rest is read, in bounded memory.
#pragma once

#include <ostream>

#include "command_line.h"

// Returns the exit status: 0 when every file was solved, 1 otherwise.
int runSolve(const Options& options, std::ostream& out, std::ostream& err);
