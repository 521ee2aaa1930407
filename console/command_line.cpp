/*
 * Turns the program's arguments into an Options value, or into a UsageError holding the text of
 * the first complaint. A loop over getopt_long sets one option at a time; words with a fixed set
 * of values are looked up in small name tables, which also supply the list of valid arguments in
 * the error text. What depends on the whole line, such as the default encoding, is settled after
 * the loop, when the operands are known. getopt keeps its position in global variables, so two
 * parses must not run at the same time.
 */
#include "command_line.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Codes for the options without a short letter. They start at 256, above the value of any one-byte
// character, so that the switch cannot take one for a letter.
enum LongOnly { kShare = 256, kChart, kCompare, kMerge };

// Each flag pointer is null, so getopt_long returns the last field as its result. The entry of
// nulls ends the table for getopt and counts among the 12, so a new option needs a larger size
// too.
constexpr std::array<option, 12> kLongOptions = {{
    {"merge", no_argument, nullptr, kMerge},
    {"jobs", required_argument, nullptr, 'j'},
    {"encoding", required_argument, nullptr, 'e'},
    {"sort", required_argument, nullptr, 's'},
    {"ignore-case", no_argument, nullptr, 'i'},
    {"share", required_argument, nullptr, kShare},
    {"chart", no_argument, nullptr, kChart},
    {"compare", no_argument, nullptr, kCompare},
    {"format", required_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};

// A colon marks the letter before it as taking an argument. rejected() searches this string for
// the same mark, so it must agree with the long table.
constexpr const char* kShortOptions = "s:if:e:j:hV";

// Only an exact match counts, and `chosen` keeps its earlier value when there is none.
template <typename Value, std::size_t N>
bool choose(std::string_view given, const std::array<std::pair<std::string_view, Value>, N>& names,
            Value& chosen) {
    for (const auto& [name, value] : names) {
        if (given == name) {
            chosen = value;
            return true;
        }
    }
    return false;
}

// Lists the names from the table that choose() searched, so a value added there appears in the
// message by itself.
template <typename Value, std::size_t N>
UsageError invalidArgument(std::string_view given, std::string_view option,
                           const std::array<std::pair<std::string_view, Value>, N>& names) {
    std::string message = "invalid argument '" + std::string(given) + "' for '--" +
                          std::string(option) + "'\nValid arguments are:";
    for (const auto& name : names) {
        message += "\n  - '" + std::string(name.first) + "'";
    }
    return {message};
}

constexpr std::array<std::pair<std::string_view, SortOrder>, 2> kSortOrders = {{
    {"alphabet", SortOrder::alphabet},
    {"count", SortOrder::count},
}};
constexpr std::array<std::pair<std::string_view, ShareBase>, 2> kShareBases = {{
    {"characters", ShareBase::characters},
    {"letters", ShareBase::letters},
}};
constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> kFormats = {{
    {"table", OutputFormat::table},
    {"csv", OutputFormat::csv},
    {"json", OutputFormat::json},
}};

// getopt's own complaint about the argument it has just passed over, in
// the arguments as getopt has reordered them.
UsageError rejected(const std::vector<char*>& argv, int optionCharacter) {
    // The vector ends with a null pointer, so its size is one more than argc and optind may equal
    // argc here. For "letterfreq --jobs", optind is 2 and the size 3, which gives argv[1],
    // "--jobs".
    const std::string argument =
        optind > 0 && static_cast<std::size_t>(optind) < argv.size() ? argv[optind - 1] : "";
    if (argument.starts_with("--")) {
        // Cuts off an attached value: "--chart=1" is looked up as "--chart".
        const std::string name = argument.substr(0, argument.find('='));
        for (const option& known : kLongOptions) {
            if (known.name != nullptr && name == std::string("--") + known.name) {
                // For a known option the table tells which complaint it was: one that requires an
                // argument came without it, and one that takes none was given one.
                return {known.has_arg == required_argument
                            ? "option '" + name + "' requires an argument"
                            : "option '" + name + "' doesn't allow an argument"};
            }
        }
        return {"unrecognized option '" + argument + "'"};
    }
    const std::string letter(1, static_cast<char>(optionCharacter));
    // "s:" is found in the short options, so a rejected 's' lacked its argument; "x:" is not
    // found, so 'x' is no option at all.
    if (std::string_view(kShortOptions).find(letter + ":") != std::string_view::npos) {
        return {"option requires an argument -- '" + letter + "'"};
    }
    return {"invalid option -- '" + letter + "'"};
}

}  // namespace

// The first argument is taken as the program's name, which getopt skips. getopt wants writable
// strings and may reorder the pointers to them, so it works on copies and the caller's vector
// stays as it was.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    Options options;
    bool encodingGiven = false;
    opterr = 0;  // the complaints are made here, as values
    optind = 0;  // start afresh, whoever parsed before
    for (;;) {
        const int c = getopt_long(argc, argv.data(), kShortOptions, kLongOptions.data(), nullptr);
        if (c == -1) {
            break;
        }
        // optarg is null for an option without an argument, and a string_view must not be built
        // from null. The view points into `copies`, so whatever outlives this function has to copy
        // it.
        const std::string_view value = optarg != nullptr ? optarg : "";
        switch (c) {
            case 's':
                if (!choose(value, kSortOrders, options.view.sort)) {
                    return invalidArgument(value, "sort", kSortOrders);
                }
                break;
            case 'i':
                options.view.ignoreCase = true;
                break;
            case kShare:
                if (!choose(value, kShareBases, options.view.share)) {
                    return invalidArgument(value, "share", kShareBases);
                }
                break;
            case kChart:
                options.chart = true;
                break;
            case kCompare:
                options.view.compare = true;
                break;
            case kMerge:
                options.merge = true;
                break;
            case 'f':
                if (!choose(value, kFormats, options.format)) {
                    return invalidArgument(value, "format", kFormats);
                }
                // Recorded apart from the format itself, because "--format=table" must be told
                // from no --format at all in the check after the loop.
                options.formatGiven = true;
                break;
            case 'e': {
                const std::optional<EncodingChoice> choice = encodingNamed(value);
                if (!choice) {
                    return UsageError{"invalid argument '" + std::string(value) +
                                      "' for '--encoding'\nValid arguments are: cp1251 "
                                      "(windows-1251), utf-8, koi8-r, cp866 (ibm866), iso-8859-5, "
                                      "mac-cyrillic, auto"};
                }
                options.encoding = *choice;
                // The default depends on whether there are operands, which is known only after the
                // loop, so here it is only noted that the user chose.
                encodingGiven = true;
                break;
            }
            case 'j': {
                unsigned jobs = 0;
                // The whole value must be a number: "4x" stops before the end, and "", "+4" and
                // "-4" do not parse as unsigned. Zero is refused because runFiles reads 0 jobs as
                // none given; 1 to 1024 pass.
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), jobs);
                if (error != std::errc() || end != value.data() + value.size() || jobs == 0 ||
                    jobs > 1024) {
                    return UsageError{"invalid number of jobs: '" + std::string(value) + "'"};
                }
                options.jobs = jobs;
                break;
            }
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            default:
                // getopt_long returns '?' for an option it cannot accept and leaves the offending
                // character in optopt.
                return rejected(argv, optopt);
        }
    }
    for (int i = optind; i < argc; ++i) {
        options.files.emplace_back(argv[static_cast<std::size_t>(i)]);  // after getopt's reordering
    }
    // --merge is let through without operands because it then reads standard input.
    if (options.files.empty() && options.formatGiven && !options.merge) {
        return UsageError{"--format applies to FILE operands, not to the dialogue"};
    }
    // An explicit --encoding stands in either mode, even "auto" for the dialogue.
    if (!encodingGiven) {
        options.encoding =
            options.files.empty() ? EncodingChoice{Encoding::cp1251} : EncodingChoice{};
    }
    return options;
}

// A raw literal, so line breaks and indents are printed as they stand. The names and defaults in
// it are typed by hand and must be changed along with the tables and the parser above.
std::string usageText() {
    return R"(Usage: letterfreq [OPTION]... [FILE]...
Count the Russian letters in each FILE and print a table of each letter, its count and its share in percent. With no
FILE, ask for files one by one. A FILE of - is standard input.

  -s, --sort=ORDER       alphabet (the default: the lower-case letters, the
                           upper-case ones, then yo) or count (most
                           frequent first)
  -i, --ignore-case      one row per letter, both cases together
      --share=BASE       the share of all characters (the default) or of
                           the letters counted: characters or letters
      --chart            a bar after each row, to scale
      --compare          compare with Russian as it is written (implies -i
                           and --share=letters): its share of each letter,
                           the difference, chi-squared and the index of
                           coincidence
  -e, --encoding=NAME    the text's encoding: cp1251 (windows-1251), utf-8,
                           koi8-r, cp866 (ibm866), iso-8859-5, mac-cyrillic,
                           or auto, which tells it from the start of each
                           file (the default for FILEs; the dialogue's is
                           cp1251)
  -j, --jobs=N           count each FILE on N threads (the default: one per
                           processor available)
  -f, --format=FORMAT    table (the default), csv or json, for FILE operands;
                           CSV and JSON are UTF-8
      --merge            add up the FILEs (- or none: standard input) that
                           --format=json wrote, and print their total
  -h, --help             show this help and exit
  -V, --version          show the version and exit

With several FILEs each table is headed by ==> FILE <==, and the last one
is their total. Exit status: 0 if every FILE was analysed, 1 if any could
not be, 2 for a wrong option.
)";
}
