// --files0-from: FILE names read from a file, each ended by a NUL, as du
// and wc read them; for more names than a command line can hold.
#pragma once

#include <ostream>

#include "command_line.h"

enum class NameList {
    read,         // every name in it is in options.files
    someRefused,  // and some that can name no file were reported
    unreadable,   // the list itself could not be read, which was reported
};

// Appends the names in options.filesFrom (- for standard input) to
// options.files. As du has it, an empty name is refused (with the list's
// name and the name's number), and so is - in a list read from standard
// input or among the command line's names beside it: the list has consumed
// that input. The other names still count.
NameList addNamesFromList(Options& options, std::ostream& err);
