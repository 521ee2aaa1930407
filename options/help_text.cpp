// The texts of --help, laid out from the option table, and of --version.
#include <algorithm>
#include <string>
#include <string_view>

#include "command_line.h"
#include "option_table.h"
#include "translation.h"
#include "version.h"

namespace {

// The words of `text`, in lines that start at `indent` after the first and
// end before `width`.
std::string wrapped(std::string_view text, std::size_t column, std::size_t indent,
                    std::size_t width) {
    std::string lines;
    // Counts the characters already on the current line. The caller may have written something
    // before the text, and passes its width as column.
    std::size_t at = column;
    bool lineStart = true;
    while (!text.empty()) {
        // With no space left, find gives npos and the minimum takes the rest as the last word; the
        // minimum below likewise keeps remove_prefix within the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t shown = charactersIn(word);
        // The 1 is the space before the word. At width 79 and column 70, a word of 8 still fits
        // and one of 9 moves down. The first word on a line is never moved, so a word too long for
        // any line stands alone instead of looping.
        if (!lineStart && at + 1 + shown > width) {
            lines += '\n';
            lines.append(indent, ' ');
            at = indent;
            lineStart = true;
        }
        if (!lineStart) {
            lines += ' ';
            ++at;
        }
        lines += word;
        at += shown;
        lineStart = false;
    }
    return lines + "\n";
}

}  // namespace

std::string usageText() {
    constexpr std::size_t kWidth = 79;
    constexpr std::size_t kHelpColumn = 25;
    std::string text = translated("Usage: letterfreq [OPTION]... [FILE]...\n");
    text += wrapped(
        translated(
            "Count the Russian letters in each FILE and print a table of each letter, its count "
            "and "
            "its share in percent. With no FILE, ask for files one by one. A FILE of - is standard "
            "input."),
        0, 0, kWidth);
    text += "\n";
    for (const OptionDeclaration& declared : optionDeclarations()) {
        // Six spaces and two dashes are as wide as "  -s, --", so the long names line up whether
        // or not there is a letter.
        std::string names = "      --";
        if (isLetter(declared.key)) {
            names = "  -";
            names += static_cast<char>(declared.key);
            names += ", --";
        }
        names += declared.name;
        if (declared.argument != nullptr) {
            names += declared.argumentOptional ? "[=" : "=";
            names += translated(declared.argument);
            names += declared.argumentOptional ? "]" : "";
        }
        const std::size_t shown = charactersIn(names);
        // At least two spaces always follow the names. "  -s, --sort=ORDER" is 18 wide and gets 7,
        // so its help starts at column 25; names wider than 23 get two and push their help to the
        // right. The column passed to wrapped below repeats this sum and must change with it.
        names += std::string(kHelpColumn - std::min(shown, kHelpColumn - 2), ' ');
        std::string help = translated(declared.help);
        // The mark is replaced after translation, so that translators keep it as it is, and before
        // wrapping, so that the names count towards the line width.
        if (const std::size_t mark = help.find(kEncodingsMark); mark != std::string::npos) {
            help.replace(mark, kEncodingsMark.size(), encodingNames());
        }
        text +=
            names + wrapped(help, std::max(shown, kHelpColumn - 2) + 2, kHelpColumn + 2, kWidth);
    }
    text += "\n";
    text += wrapped(
        translated(
            "With several FILEs each table is headed by ==> FILE <==, and the last one is their "
            "total. Exit status: 0 if every FILE was analysed, 1 if any could not be, 2 for a "
            "wrong "
            "option."),
        0, 0, kWidth);
    return text;
}

std::string versionText() {
    // The name and number stay outside translated(), so this line is the same in every language.
    return "letterfreq " + std::string(kVersion) + "\n" +
           translated(
               "Copyright (c) 2026 The letterfreq developers\n"
               "License MIT (Expat): <https://opensource.org/license/mit>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n");
}
