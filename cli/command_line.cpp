/*
 * Turns the program's arguments into an Options value or a UsageError, and builds the help text,
 * both from one table of options. The strings and arrays that getopt_long needs, the complaints
 * and the help lines are derived from that table, so an entry added there reaches all of them. For
 * each option found, the entry's function writes into the Options being built, and a problem it
 * returns ends the parse. Defaults and checks that depend on the operands wait until the options
 * are read. The parse runs through getopt's global variables, so two must not run at once.
 */
#include "command_line.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

using Problem = std::optional<UsageError>;

// Pairs a word the user may type with the value it stands for. The tables below serve both the
// lookup and the list of valid arguments in the complaint.
template <typename Value>
struct Named {
    std::string_view name;
    Value value;
};

constexpr std::array<Named<SortOrder>, 2> kSortOrders = {{
    {"alphabet", SortOrder::alphabet},
    {"count", SortOrder::count},
}};
constexpr std::array<Named<ShareBase>, 2> kShareBases = {{
    {"characters", ShareBase::characters},
    {"letters", ShareBase::letters},
}};
constexpr std::array<Named<OutputFormat>, 3> kFormats = {{
    {"table", OutputFormat::table},
    {"csv", OutputFormat::csv},
    {"json", OutputFormat::json},
}};

// The value named `given`, or getopt's words for a wrong one.
template <typename Value, std::size_t N>
Problem choose(std::string_view given, std::string_view option,
               const std::array<Named<Value>, N>& names, Value& chosen) {
    // The match is exact and case-sensitive: "count" is found, "Count" or "cou" is not. On a
    // failure `chosen` keeps the value it had.
    for (const auto& [name, value] : names) {
        if (given == name) {
            chosen = value;
            return std::nullopt;
        }
    }
    std::string message = "invalid argument '" + std::string(given) + "' for '--" +
                          std::string(option) + "'\nValid arguments are:";
    for (const auto& named : names) {
        message += "\n  - '" + std::string(named.name) + "'";
    }
    return UsageError{message};
}

Problem chooseEncoding(std::string_view given, Options& options) {
    const std::optional<EncodingChoice> choice = encodingNamed(given);
    if (!choice) {
        return UsageError{"invalid argument '" + std::string(given) +
                          "' for '--encoding'\nValid arguments are: " + encodingNames()};
    }
    options.encoding = *choice;
    // Set for auto as well, so that an explicit choice is not replaced by the default that
    // parseCommandLine fills in at its end.
    options.encodingGiven = true;
    return std::nullopt;
}

// The whole argument must be a number from 1 to 1024. In "8x" from_chars stops at the x, short of
// the end; an empty argument, "-1" and a number too big for unsigned come back as errors. Zero is
// refused because in Options it means that no number was given.
Problem chooseJobs(std::string_view given, Options& options) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), jobs);
    if (error != std::errc() || end != given.data() + given.size() || jobs == 0 || jobs > 1024) {
        return UsageError{"invalid number of jobs: '" + std::string(given) + "'"};
    }
    options.jobs = jobs;
    return std::nullopt;
}

// Each option once: its names, its argument, its help and what it sets.
struct OptionDeclaration {
    const char* name;
    // getopt_long returns this key when it meets the option, and declarationOf finds the entry
    // again by it, so no two entries may share one.
    int key;               // its letter, or a number past any letter for a long option alone
    // Being null or not also decides whether getopt asks for an argument and which complaint is
    // made.
    const char* argument;  // the argument's name in --help; none for a flag
    std::string_view help;
    // Writes the option's effect into the Options and returns nothing on success. A flag gets an
    // empty value.
    Problem (*apply)(std::string_view value, Options& options);
};

// Numbering starts past the largest value of an unsigned char, so no letter can equal one of these
// keys. isLetter compares with kShare, which must therefore stay the lowest.
enum LongOnly { kShare = 256, kChart, kCompare, kMerge };

// Where --help names the encodings.
constexpr std::string_view kEncodingsMark = "@ENCODINGS@";

// The order here is the order in --help. The array's size has to grow with each entry added, and
// the lambdas must capture nothing, since they are stored as plain function pointers.
constexpr std::array<OptionDeclaration, 11> kOptions = {{
    {"sort", 's', "ORDER",
     "alphabet (the default: the lower-case letters, the upper-case ones, then yo) or count "
     "(most frequent first)",
     [](std::string_view v, Options& o) { return choose(v, "sort", kSortOrders, o.view.sort); }},
    {"ignore-case", 'i', nullptr, "one row per letter, both cases together",
     [](std::string_view, Options& o) -> Problem {
         o.view.ignoreCase = true;
         return std::nullopt;
     }},
    {"share", kShare, "BASE",
     "the share of all characters (the default) or of the letters counted: characters or "
     "letters",
     [](std::string_view v, Options& o) { return choose(v, "share", kShareBases, o.view.share); }},
    {"chart", kChart, nullptr, "a bar after each row, to scale",
     [](std::string_view, Options& o) -> Problem {
         o.chart = true;
         return std::nullopt;
     }},
    {"compare", kCompare, nullptr,
     "compare with Russian as it is written (implies -i and --share=letters): its share of "
     "each letter, the difference, chi-squared and the index of coincidence",
     [](std::string_view, Options& o) -> Problem {
         o.view.compare = true;
         return std::nullopt;
     }},
    {"encoding", 'e', "NAME",
     "the text's encoding: @ENCODINGS@; auto tells it from the start of each file (the "
     "default for FILEs; the dialogue's is cp1251)",
     [](std::string_view v, Options& o) { return chooseEncoding(v, o); }},
    {"jobs", 'j', "N", "count each FILE on N threads (the default: one per processor available)",
     [](std::string_view v, Options& o) { return chooseJobs(v, o); }},
    {"format", 'f', "FORMAT",
     "table (the default), csv or json, for FILE operands; CSV and JSON are UTF-8",
     [](std::string_view v, Options& o) {
         // Recorded apart from the format itself, because --format=table leaves the same value as
         // no option at all, and parseCommandLine has to tell the two apart.
         o.formatGiven = true;
         return choose(v, "format", kFormats, o.format);
     }},
    {"merge", kMerge, nullptr,
     "add up the FILEs (- or none: standard input) that --format=json wrote, and print their "
     "total",
     [](std::string_view, Options& o) -> Problem {
         o.merge = true;
         return std::nullopt;
     }},
    {"help", 'h', nullptr, "show this help and exit",
     [](std::string_view, Options& o) -> Problem {
         // Sets a flag and lets the parse go on, so a wrong option after --help still yields a
         // UsageError.
         o.help = true;
         return std::nullopt;
     }},
    {"version", 'V', nullptr, "show the version and exit",
     [](std::string_view, Options& o) -> Problem {
         o.version = true;
         return std::nullopt;
     }},
}};

// Null means that no entry has this key. That is how parseCommandLine recognises the '?' that
// getopt_long returns for an option it refuses.
const OptionDeclaration* declarationOf(int key) {
    for (const OptionDeclaration& declared : kOptions) {
        if (declared.key == key) {
            return &declared;
        }
    }
    return nullptr;
}

bool isLetter(int key) {
    return key < kShare;
}

// For the table above this gives "s:ie:j:f:hV", where a colon marks a letter that takes an
// argument. With no colon at the front, getopt reports a missing argument as '?' too, so one path
// handles both complaints.
std::string shortOptions() {
    std::string letters;
    for (const OptionDeclaration& declared : kOptions) {
        if (isLetter(declared.key)) {
            letters += static_cast<char>(declared.key);
            letters += declared.argument != nullptr ? ":" : "";
        }
    }
    return letters;
}

std::vector<option> longOptions() {
    std::vector<option> options;
    options.reserve(kOptions.size() + 1);
    for (const OptionDeclaration& declared : kOptions) {
        // The null third field makes getopt_long return the key instead of storing it somewhere.
        options.push_back({declared.name,
                           declared.argument != nullptr ? required_argument : no_argument, nullptr,
                           declared.key});
    }
    // getopt_long finds the end of the array by this entry of zeros; without it the search would
    // run past the vector.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// getopt's own complaint about the argument it has just passed over, in
// the arguments as getopt has reordered them.
UsageError rejected(const std::vector<char*>& argv, int optionCharacter) {
    const std::string argument = optind > 0 && static_cast<std::size_t>(optind) < argv.size()
                                     ? argv[static_cast<std::size_t>(optind) - 1]
                                     : "";
    if (argument.starts_with("--")) {
        // Cutting at '=' lets the name be compared with the table: "--chart=5" becomes "--chart",
        // a flag, so the complaint is that it allows no argument. A "--sort" with nothing after it
        // is told that it requires one.
        const std::string name = argument.substr(0, argument.find('='));
        for (const OptionDeclaration& known : kOptions) {
            if (name == std::string("--") + known.name) {
                return {known.argument != nullptr
                            ? "option '" + name + "' requires an argument"
                            : "option '" + name + "' doesn't allow an argument"};
            }
        }
        return {"unrecognized option '" + argument + "'"};
    }
    const std::string letter(1, static_cast<char>(optionCharacter));
    const OptionDeclaration* declared = declarationOf(optionCharacter);
    if (declared != nullptr && declared->argument != nullptr) {
        return {"option requires an argument -- '" + letter + "'"};
    }
    return {"invalid option -- '" + letter + "'"};
}

// The words of `text`, in lines that start at `indent` after the first and
// end before `width`.
std::string wrapped(std::string_view text, std::size_t column, std::size_t indent,
                    std::size_t width) {
    // `at` is the column reached so far, counted in bytes. With a width of 79 and `at` at 70, a
    // word of 8 letters still fits, as 70 + 1 + 8 = 79, while one of 9 starts a new line. A word
    // longer than a line is not split.
    std::string lines;
    std::size_t at = column;
    bool lineStart = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // The last word has no space after it, so the prefix is capped at what is left; removing
        // more than that is undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!lineStart && at + 1 + word.size() > width) {
            lines += "\n" + std::string(indent, ' ');
            at = indent;
            lineStart = true;
        }
        if (!lineStart) {
            lines += ' ';
            ++at;
        }
        lines += word;
        at += word.size();
        lineStart = false;
    }
    return lines + "\n";
}

}  // namespace

std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
    // getopt wants pointers to writable characters and reorders them. The pointers lead into these
    // copies, which must neither move nor be resized until the operands have been taken out.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());
    const std::string letters = shortOptions();
    const std::vector<option> longs = longOptions();

    Options options;
    opterr = 0;  // the complaints are made here, as values
    optind = 0;  // start afresh, whoever parsed before
    for (;;) {
        const int c = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr);
        if (c == -1) {
            break;
        }
        // The first problem ends the parse. Where an option is repeated, the later value replaces
        // the earlier one.
        const OptionDeclaration* declared = declarationOf(c);
        if (declared == nullptr) {
            return rejected(argv, optopt);
        }
        // optarg is null for a flag, and a string_view must not be made from a null pointer.
        if (Problem problem = declared->apply(optarg != nullptr ? optarg : "", options)) {
            return *problem;
        }
    }
    for (int i = optind; i < argc; ++i) {
        options.files.emplace_back(argv[static_cast<std::size_t>(i)]);  // after getopt's reordering
    }
    // --merge is let through without operands because it then reads standard input.
    if (options.files.empty() && options.formatGiven && !options.merge) {
        return UsageError{"--format applies to FILE operands, not to the dialogue"};
    }
    // Can be settled only here, once it is known whether there are any operands: the dialogue
    // starts from cp1251, files from the default choice.
    if (!options.encodingGiven) {
        options.encoding =
            options.files.empty() ? EncodingChoice{Encoding::cp1251} : EncodingChoice{};
    }
    return options;
}

std::string usageText() {
    constexpr std::size_t kWidth = 79;
    constexpr std::size_t kHelpColumn = 25;
    std::string text = "Usage: letterfreq [OPTION]... [FILE]...\n";
    text += wrapped(
        "Count the Russian letters in each FILE and print a table of each letter, its count and "
        "its share in percent. With no FILE, ask for files one by one. A FILE of - is standard "
        "input.",
        0, 0, kWidth);
    text += "\n";
    for (const OptionDeclaration& declared : kOptions) {
        std::string names = isLetter(declared.key)
                                ? "  -" + std::string(1, static_cast<char>(declared.key)) + ", --"
                                : std::string("      --");
        names += declared.name;
        if (declared.argument != nullptr) {
            names += "=" + std::string(declared.argument);
        }
        // Pads the names to column 25, with at least two spaces after them: "  -s, --sort=ORDER"
        // is 18 long and gets 7. Names of 23 or more push the help to the right, which is why
        // wrapped is given the real length as its starting column.
        names += std::string(kHelpColumn - std::min(names.size(), kHelpColumn - 2), ' ');
        std::string help(declared.help);
        // The names are put in before wrapping, so that the lines are broken by the final text.
        if (const std::size_t mark = help.find(kEncodingsMark); mark != std::string::npos) {
            help.replace(mark, kEncodingsMark.size(), encodingNames());
        }
        text += names + wrapped(help, names.size(), kHelpColumn + 2, kWidth);
    }
    text += "\n";
    text += wrapped(
        "With several FILEs each table is headed by ==> FILE <==, and the last one is their "
        "total. Exit status: 0 if every FILE was analysed, 1 if any could not be, 2 for a wrong "
        "option.",
        0, 0, kWidth);
    return text;
}
