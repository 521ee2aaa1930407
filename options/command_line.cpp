/*
 * Turns the program's arguments into one Options value, or into a UsageError that holds the
 * message to show. The short and long tables that getopt_long needs are built from
 * optionDeclarations(), and each option that getopt_long returns is looked up there again by key
 * and applied to the same Options. Rules that involve several options, or the operands, are
 * checked after the loop, since options may come in any order. reportOptions then derives from the
 * finished Options what the report writer needs.
 */
#include "command_line.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "control_characters.h"
#include "option_table.h"
#include "option_values.h"
#include "russian_ngrams.h"
#include "table_style.h"
#include "translation.h"

namespace {

// Null is an expected answer: getopt_long returns '?' for an argument it refuses, no row has that
// key, and parseCommandLine takes the null as the sign to build a complaint.
const OptionDeclaration* declarationOf(int key) {
    for (const OptionDeclaration& declared : optionDeclarations()) {
        if (declared.key == key) {
            return &declared;
        }
    }
    return nullptr;
}

std::string shortOptions() {
    std::string letters;
    for (const OptionDeclaration& declared : optionDeclarations()) {
        // Keys that are not letters belong to options with a long name only and must stay out of
        // this string. The rows give s:in:e:j:f:hV, where a colon marks a required argument.
        if (isLetter(declared.key)) {
            letters += static_cast<char>(declared.key);
            letters += declared.argument == nullptr ? "" : declared.argumentOptional ? "::" : ":";
        }
    }
    return letters;
}

std::vector<option> longOptions() {
    std::vector<option> options;
    options.reserve(optionDeclarations().size() + 1);
    for (const OptionDeclaration& declared : optionDeclarations()) {
        const int argument = declared.argument == nullptr ? no_argument
                             : declared.argumentOptional  ? optional_argument
                                                          : required_argument;
        // With a null flag pointer getopt_long returns the key itself, so long and short forms
        // arrive as the same number.
        options.push_back({declared.name, argument, nullptr, declared.key});
    }
    // getopt_long is given no length; it stops at this zeroed entry.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// getopt's complaint about a long option, in glibc's words (MinGW's getopt
// has others): a name is its own, or the one option it begins, or several.
UsageError rejectedLong(const std::string& argument) {
    const std::string given = argument.substr(0, argument.find('='));
    std::vector<const OptionDeclaration*> candidates;
    for (const OptionDeclaration& known : optionDeclarations()) {
        const std::string name = std::string("--") + known.name;
        // A full name outranks any longer name that begins with it, so candidates found so far are
        // dropped.
        if (name == given) {
            candidates = {&known};
            break;
        }
        // Abbreviations gather here: --s fits sort, share and solve and is ambiguous, while --sh
        // fits share alone.
        if (name.starts_with(given)) {
            candidates.push_back(&known);
        }
    }
    if (candidates.empty()) {
        return {filledIn(translated("unrecognized option '%s'"), {controlsEscaped(argument)})};
    }
    if (candidates.size() > 1) {
        std::string message = filledIn(translated("option '%s' is ambiguous; possibilities:"),
                                       {controlsEscaped(given)});
        for (const OptionDeclaration* candidate : candidates) {
            message += " " + quoted(std::string("--") + candidate->name);
        }
        return {message};
    }
    // A single candidate means the name was understood, so the fault lies in its argument: missing
    // where one is required, or given where none is taken. The message has the full name even if
    // the user shortened it.
    const std::string name = std::string("--") + candidates.front()->name;
    return {candidates.front()->argument != nullptr && !candidates.front()->argumentOptional
                ? filledIn(translated("option '%s' requires an argument"), {name})
                : filledIn(translated("option '%s' doesn't allow an argument"), {name})};
}

// getopt's own complaint about the argument it has just passed over, in
// the arguments as getopt has reordered them.
UsageError rejected(const std::vector<char*>& argv, int optionCharacter) {
    // argv counts its closing null, so the bound still holds when the refused argument was the
    // last. For one argument --bad, optind is 2, argv.size() is 3, and argv[1] is read.
    const std::string argument = optind > 0 && static_cast<std::size_t>(optind) < argv.size()
                                     ? argv[static_cast<std::size_t>(optind) - 1]
                                     : "";
    if (argument.starts_with("--")) {
        return rejectedLong(argument);
    }
    const std::string letter(1, static_cast<char>(optionCharacter));
    const OptionDeclaration* declared = declarationOf(optionCharacter);
    // A letter that is in the table and takes an argument can be refused only because the argument
    // is missing, as with -n at the very end.
    if (declared != nullptr && declared->argument != nullptr) {
        return {filledIn(translated("option requires an argument -- '%s'"), {letter})};
    }
    return {filledIn(translated("invalid option -- '%s'"), {controlsEscaped(letter)})};
}

}  // namespace

std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
    // getopt_long reorders the pointers and optarg points into these strings, so they are copied
    // from the const input and must stay unchanged until the operands have been taken.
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
    std::vector<const OptionDeclaration*> given;
    opterr = 0;  // the complaints are made here, as values
    optind = 0;  // start afresh, whoever parsed before
    for (;;) {
        const int c = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr);
        if (c == -1) {
            break;
        }
        const OptionDeclaration* declared = declarationOf(c);
        if (declared == nullptr) {
            return rejected(argv, optopt);
        }
        // "--compare=" gives a value, and an empty one, as `ls --color=` does;
        // only the bare option leaves its value out.
        if (declared->argumentOptional && optarg != nullptr && *optarg == '\0') {
            const std::string complaint = invalidArgument("", declared->name);
            // This concerns --compare= and --solve=. The first has no list of values, so its
            // complaint stands alone; the second's is followed by its kinds.
            return UsageError{declared->values == nullptr
                                  ? complaint
                                  : withValidArguments(complaint, declared->values())};
        }
        // A missing argument reaches the handler as an empty string. For a bare --compare that
        // leaves compareFile empty, which further down selects the built-in Russian reference.
        if (Problem problem = declared->apply(optarg != nullptr ? optarg : "", options)) {
            return *problem;
        }
        if (options.help || options.version) {
            return options;  // at once, as coreutils does: what follows is not judged
        }
        given.push_back(declared);
    }
    for (int i = optind; i < argc; ++i) {
        options.files.emplace_back(argv[static_cast<std::size_t>(i)]);  // after getopt's reordering
    }
    // This has to wait for the operands. --merge is exempt because without a FILE it reads
    // standard input and holds no dialogue.
    if (!hasOperands(options) && options.formatGiven && !options.merge) {
        return UsageError{translated("--format applies to FILE operands, not to the dialogue")};
    }
    if (options.solve) {
        // The options as given are searched, not the values in Options, because --sort with its
        // default value would leave no trace there. The first offender on the command line is
        // named.
        for (const OptionDeclaration* declared : given) {
            if (!takesPartInSolving(declared->key)) {
                return UsageError{filledIn(
                    translated("--%s shapes the counts' tables, which --solve does not print"),
                    {declared->name})};
            }
        }
        if (options.format == OutputFormat::csv) {
            return UsageError{translated("--solve writes a table or JSON, not CSV")};
        }
        if (!hasOperands(options)) {
            return UsageError{translated("--solve applies to FILE operands, not to the dialogue")};
        }
    }
    // Done after the loop because -n may follow --compare. Single letters need no n-gram
    // reference, and a document named by --compare=FILE is not read here.
    if (options.view.compare && options.compareFile.empty() && options.ngramLength > 1) {
        options.ngrams.reference =
            std::make_shared<const NgramCounts>(russianNgramCounts(options.ngramLength));
    }
    // The default depends on whether there are operands, which is known only now; an encoding that
    // was given is left alone.
    if (!options.encodingGiven) {
        options.encoding = hasOperands(options) ? EncodingChoice{} : kWindows1251UnlessDecisive;
    }
    return options;
}

ReportOptions reportOptions(const Options& options) {
    ReportOptions report;
    report.format = options.format;
    report.view = options.view;
    report.ngrams = options.ngrams;
    report.tables = options.ngramLength > 1 ? Tables::ngrams : Tables::letters;
    report.ngramLength = options.ngramLength;
    report.style = consoleTableStyle(options.chart);
    // Only options.files is counted, as it stands at the call, so names that come from a list must
    // be in it by then.
    report.headed = options.files.size() > 1 && !options.merge;
    report.solving = options.solve;
    // --merge lists the files it read only where the format has room for them.
    report.filesListed = !options.merge || options.format == OutputFormat::json;
    return report;
}
