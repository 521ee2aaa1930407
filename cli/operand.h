// A FILE that the command line names: standard input for -, else the file
// at the path the user gave.
#pragma once

#include <string>

#include "arguments.h"
#include "input_file.h"

inline InputFile openOperand(const std::string& name) {
    return name == "-" ? InputFile::standardInput() : InputFile::open(operandPath(name));
}
