// Writes letterfreq's bash completion from its option table, so that the
// options and the values they take are written once: the build runs this
// and installs what it writes to bash-completion's folder.
#include <iostream>
#include <string>

#include "option_table.h"

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& word : words) {
        all += (all.empty() ? "" : " ") + word;
    }
    return all;
}

// What Tab offers for an option's value: its values, file names (JSON
// documents for --compare), or nothing (a number).
std::string valueCompletion(const OptionDeclaration& declared) {
    if (declared.values != nullptr) {
        return "COMPREPLY=($(compgen -W '" + joined(declared.values()) + "' -- \"$cur\"))";
    }
    switch (declared.argumentIs) {
        case ArgumentIs::file:
            return "_filedir";
        case ArgumentIs::document:
            return "_filedir json";
        case ArgumentIs::other:
            break;
    }
    return "";
}

// The case of the option's value. An optional one stands only after '='
// (split off by _init_completion -s): a word after the bare option is a FILE.
std::string valueCase(const OptionDeclaration& declared, const std::string& spellings) {
    const std::string completion = valueCompletion(declared);
    if (!declared.argumentOptional) {
        return "        " + spellings + ")\n" +
               (completion.empty() ? "" : "            " + completion + "\n") +
               "            return\n            ;;\n";
    }
    return "        " + spellings + ")\n            if $split; then\n                " +
           completion + "\n                return\n            fi\n            ;;\n";
}

}  // namespace

int main() {
    std::string valueCases;
    std::string names;
    for (const OptionDeclaration& declared : optionDeclarations()) {
        std::string spellings = "--" + std::string(declared.name);
        // An optional value: the option bare, or with '=' before its value.
        const std::string longName = " --" + std::string(declared.name);
        names += declared.argumentOptional      ? longName + longName + "="
                 : declared.argument != nullptr ? longName + "="
                                                : longName;
        if (isLetter(declared.key)) {
            spellings += "|-" + std::string(1, static_cast<char>(declared.key));
            names += " -" + std::string(1, static_cast<char>(declared.key));
        }
        if (declared.argument != nullptr) {
            valueCases += valueCase(declared, spellings);
        }
    }
    std::cout << "# bash completion for letterfreq(1), written from its option table.\n"
                 "_letterfreq()\n"
                 "{\n"
                 "    local cur prev words cword split\n"
                 "    _init_completion -s || return\n"
                 "\n"
                 "    case $prev in\n"
              << valueCases
              << "    esac\n"
                 "    $split && return\n"
                 "\n"
                 "    if [[ $cur == -* ]]; then\n"
                 "        COMPREPLY=($(compgen -W '"
              << names.substr(1)
              << "' -- \"$cur\"))\n"
                 "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
                 "        return\n"
                 "    fi\n"
                 "    # --merge adds up the JSON that --format=json wrote.\n"
                 "    local word\n"
                 "    for word in \"${words[@]}\"; do\n"
                 "        if [[ $word == --merge ]]; then\n"
                 "            _filedir json\n"
                 "            return\n"
                 "        fi\n"
                 "    done\n"
                 "    _filedir\n"
                 "} &&\n"
                 "    complete -F _letterfreq letterfreq\n";
    return std::cout ? 0 : 1;
}
