// The command line's options, each declared once: the getopt tables, the
// help text and the parsing all come from here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

using Problem = std::optional<UsageError>;

// What an option's argument names, for shell completion.
enum class ArgumentIs { other, file, document };  // a document: JSON that --format=json wrote

// Each option once: its names, its argument, its help and what it sets.
struct OptionDeclaration {
    const char* name;
    int key;               // its letter, or a number past any letter for a long option alone
    const char* argument;  // the argument's name in --help; none for a flag
    const char* help;      // English, translated where it is shown
    Problem (*apply)(std::string_view value, Options& options);
    // The values it takes, for shell completion; none where any will do.
    std::vector<std::string> (*values)() = nullptr;
    // The argument may be left out; given, it is --name=ARGUMENT, one word.
    bool argumentOptional = false;
    ArgumentIs argumentIs = ArgumentIs::other;
};

// Keys from here on name long options that have no letter.
inline constexpr int kFirstLongOnly = 256;

inline bool isLetter(int key) {
    return key < kFirstLongOnly;
}

// Where a help text names the encodings.
inline constexpr std::string_view kEncodingsMark = "@ENCODINGS@";

std::span<const OptionDeclaration> optionDeclarations();

// Whether the option has a part in solving a cipher (--solve): those that
// shape the counts' tables have none, and are refused with it.
bool takesPartInSolving(int key);
