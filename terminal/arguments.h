// The names that the user gives the program: its arguments, and the paths
// typed at the dialogue or given as FILE operands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The file that a path typed at the dialogue names: the bytes as they are,
// with a leading "~/" in the home directory (POSIX), or Windows-1251 text
// (Windows).
std::filesystem::path typedPath(const std::string& typed);

// The program's arguments in the console's encoding (UTF-8 on Windows, where
// they arrive as UTF-16, and where the program expands its operands'
// wildcards, as the shell does elsewhere).
std::vector<std::string> commandArguments(int argc, char** argv);

// The file that a FILE operand names.
std::filesystem::path operandPath(const std::string& operand);
