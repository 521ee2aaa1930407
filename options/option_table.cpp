/*
 * Holds the program's options as one constant table, from which the parser builds its getopt
 * tables and the help text its lines, so a new row reaches both. Each row carries a function that
 * writes the option's argument into Options and returns a Problem, empty on success. A second
 * list, kept by hand, names the options that do not go with --solve; the parser asks about it
 * through takesPartInSolving once all options are read.
 */
#include "option_table.h"

#include <algorithm>
#include <array>

#include "option_values.h"
#include "translation.h"

namespace {

// These keys share one int with the letters in getopt_long's return value, so they count up from
// kFirstLongOnly, and each must differ from every other key, because rows are found by key. The
// order here is free: it decides neither the help nor the parsing.
enum LongOnly { kShare = kFirstLongOnly, kChart, kCompare, kMerge, kFilesFrom, kTop, kSolve };

// The order of rows is the order in --help and in the list of possibilities for an ambiguous name.
// The size must be changed with the rows. Texts are only marked here, since a constant table
// cannot hold a translation chosen at run time; usageText translates them.
constexpr std::array<OptionDeclaration, 15> kOptions = {{
    {"sort", 's', markedForTranslation("ORDER"),
     markedForTranslation(
         "alphabet (the default for letters: the lower-case letters, the upper-case ones, then yo) "
         "or count (most frequent first; the default for n-grams)"),
     [](std::string_view v, Options& o) { return chooseSort(v, o); }, namesOf<kSortOrders>},
    {"ignore-case", 'i', nullptr, markedForTranslation("one row per letter, both cases together"),
     [](std::string_view, Options& o) -> Problem {
         // A flag cannot fail. The return type is spelled out because std::nullopt alone would
         // make it std::nullopt_t, not Problem.
         o.view.ignoreCase = true;
         return std::nullopt;
     }},
    {"share", kShare, markedForTranslation("BASE"),
     markedForTranslation(
         "the share of all characters (the default) or of the letters counted: characters or "
         "letters"),
     [](std::string_view v, Options& o) { return choose(v, "share", kShareBases, o.view.share); },
     namesOf<kShareBases>},
    {"chart", kChart, nullptr, markedForTranslation("a bar after each row, to scale"),
     [](std::string_view, Options& o) -> Problem {
         o.chart = true;
         return std::nullopt;
     }},
    {"compare", kCompare, markedForTranslation("FILE"),
     markedForTranslation(
         "compare with Russian as it is written (implies -i and --share=letters), or with the "
         "total of FILE, a document that --format=json wrote: each row's share there, the "
         "difference and chi-squared; for letters (Russian's from the National Corpus) also the "
         "index of coincidence; with -n, the pairs or triples (Russian's from four Debian "
         "packages' Russian text)"),
     [](std::string_view v, Options& o) -> Problem {
         // The argument is a view into the parser's own copies, which end with the parse, so it is
         // stored as a string. It is empty for the bare option, and of several --compare the last
         // one counts: a bare one after --compare=FILE goes back to Russian.
         o.view.compare = true;
         o.compareFile = std::string(v);
         return std::nullopt;
     },
     nullptr, true, ArgumentIs::document},
    {"ngrams", 'n', markedForTranslation("N"),
     markedForTranslation(
         "count letter pairs (2) or triples (3) instead of letters (1): runs of N Russian letters, "
         "both cases together, that any other character breaks; each with its share of all of "
         "them"),
     [](std::string_view v, Options& o) { return chooseNgrams(v, o); }, ngramValues},
    {"top", kTop, markedForTranslation("K"),
     markedForTranslation("only the first K rows of each table, of letters or of n-grams"),
     [](std::string_view v, Options& o) { return chooseTop(v, o); }},
    {"encoding", 'e', markedForTranslation("NAME"),
     markedForTranslation(
         "the text's encoding: @ENCODINGS@; auto tells it from the start of each file (the "
         "default for FILEs; the dialogue's is cp1251)"),
     [](std::string_view v, Options& o) { return chooseEncoding(v, o); }, encodingValues},
    {"jobs", 'j', markedForTranslation("N"),
     markedForTranslation(
         "count each FILE on N threads (the default: one per processor available)"),
     [](std::string_view v, Options& o) { return chooseJobs(v, o); }},
    {"format", 'f', markedForTranslation("FORMAT"),
     markedForTranslation(
         "table (the default), csv or json, for FILE operands; CSV and JSON are UTF-8"),
     [](std::string_view v, Options& o) {
         // Recorded apart from the value, so that even --format=table, which changes nothing, can
         // be refused for the dialogue.
         o.formatGiven = true;
         return choose(v, "format", kFormats, o.format);
     },
     namesOf<kFormats>},
    {"merge", kMerge, nullptr,
     markedForTranslation(
         "add up the FILEs (- or none: standard input) that --format=json wrote, and print their "
         "total"),
     [](std::string_view, Options& o) -> Problem {
         o.merge = true;
         return std::nullopt;
     }},
    {"files0-from", kFilesFrom, markedForTranslation("F"),
     markedForTranslation(
         "the FILEs named in F (- for standard input), each ended by a NUL, after those on the "
         "command line: for more names than a command line holds"),
     [](std::string_view v, Options& o) -> Problem {
         // Once set, even to an empty name, this counts as having operands in hasOperands, so the
         // dialogue is not started.
         o.filesFrom = std::string(v);
         return std::nullopt;
     },
     nullptr, false, ArgumentIs::file},
    {"solve", kSolve, markedForTranslation("KIND"),
     markedForTranslation(
         "find the key of each FILE's classical cipher from its statistics, and print the key and "
         "the plaintext: KIND caesar, affine, vigenere, substitution, or auto (the default: told "
         "from the text); the 33 letters in alphabet order, or the 32 without yo"),
     [](std::string_view v, Options& o) { return chooseCipher(v, o); }, cipherValues, true},
    {"help", 'h', nullptr, markedForTranslation("show this help and exit"),
     [](std::string_view, Options& o) -> Problem {
         // The parser returns right after this, so errors later on the line go unreported, while
         // one before --help still wins.
         o.help = true;
         return std::nullopt;
     }},
    {"version", 'V', nullptr, markedForTranslation("show the version and exit"),
     [](std::string_view, Options& o) -> Problem {
         o.version = true;
         return std::nullopt;
     }},
}};

// The options that shape the counts' tables.
constexpr std::array kCountsOnly = {int{'s'},      int{'i'}, int{kShare}, int{kChart},
                                    int{kCompare}, int{'n'}, int{kTop},   int{kMerge}};

}  // namespace

std::span<const OptionDeclaration> optionDeclarations() {
    // The table has static storage, so the span and pointers to its rows stay valid for the whole
    // run.
    return kOptions;
}

bool takesPartInSolving(int key) {
    // Whatever is not listed takes part: 'j' is not found and gives true, 's' is found and gives
    // false. A new option that shapes the tables must therefore be added to kCountsOnly, or
    // --solve will accept it.
    return std::find(kCountsOnly.begin(), kCountsOnly.end(), key) == kCountsOnly.end();
}
