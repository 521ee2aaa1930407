#include "option_table.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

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

template <auto& names>
std::vector<std::string> namesOf() {
    std::vector<std::string> all;
    for (const auto& named : names) {
        all.emplace_back(named.name);
    }
    return all;
}

// Every name --encoding takes: the encodings, their aliases and auto.
std::vector<std::string> encodingValues() {
    std::vector<std::string> all;
    for (const EncodingFacts& facts : kEncodings) {
        all.emplace_back(facts.name);
        if (!facts.alias.empty()) {
            all.emplace_back(facts.alias);
        }
    }
    all.emplace_back(kAutomaticEncoding);
    return all;
}

std::vector<std::string> ngramValues() {
    std::vector<std::string> all;
    for (unsigned n = 1; n <= kLongestNgram; ++n) {
        all.push_back(std::to_string(n));
    }
    return all;
}

// The value named `given`, or getopt's words for a wrong one.
template <typename Value, std::size_t N>
Problem choose(std::string_view given, std::string_view option,
               const std::array<Named<Value>, N>& names, Value& chosen) {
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
    options.encodingGiven = true;
    return std::nullopt;
}

Problem chooseJobs(std::string_view given, Options& options) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), jobs);
    if (error != std::errc() || end != given.data() + given.size() || jobs == 0 || jobs > 1024) {
        return UsageError{"invalid number of jobs: '" + std::string(given) + "'"};
    }
    options.jobs = jobs;
    return std::nullopt;
}

// A whole number in [least, most], or getopt-like words for another.
Problem chooseNumber(std::string_view given, std::string_view what, std::size_t least,
                     std::size_t most, std::size_t& chosen) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), value);
    if (error != std::errc() || end != given.data() + given.size() || value < least ||
        value > most) {
        return UsageError{"invalid " + std::string(what) + ": '" + std::string(given) + "'"};
    }
    chosen = value;
    return std::nullopt;
}

Problem chooseNgrams(std::string_view given, Options& options) {
    std::size_t length = 0;
    if (Problem problem = chooseNumber(given, "n-gram length", 1, kLongestNgram, length)) {
        return problem;
    }
    options.ngramLength = static_cast<unsigned>(length);
    return std::nullopt;
}

Problem chooseSort(std::string_view given, Options& options) {
    if (Problem problem = choose(given, "sort", kSortOrders, options.view.sort)) {
        return problem;
    }
    options.ngrams.sort = options.view.sort;
    return std::nullopt;
}

// The same rows for the letters' tables and the n-grams'.
Problem chooseTop(std::string_view given, Options& options) {
    if (Problem problem = chooseNumber(given, "number of rows", 1, static_cast<std::size_t>(-1),
                                       options.view.top)) {
        return problem;
    }
    options.ngrams.top = options.view.top;
    return std::nullopt;
}

// --solve's KIND: a cipher's name, or auto for telling it from the text.
constexpr std::string_view kAutomaticCipher = "auto";

std::vector<std::string> cipherValues() {
    std::vector<std::string> all;
    for (const CipherKind kind :
         {CipherKind::caesar, CipherKind::affine, CipherKind::vigenere, CipherKind::substitution}) {
        all.emplace_back(nameOf(kind));
    }
    all.emplace_back(kAutomaticCipher);
    return all;
}

Problem chooseCipher(std::string_view given, Options& options) {
    options.solve = true;
    if (given.empty() || given == kAutomaticCipher) {
        options.cipher = std::nullopt;
        return std::nullopt;
    }
    options.cipher = cipherKindNamed(given);
    if (!options.cipher) {
        std::string message =
            "invalid argument '" + std::string(given) + "' for '--solve'\nValid arguments are:";
        for (const std::string& name : cipherValues()) {
            message += "\n  - '" + name + "'";
        }
        return UsageError{message};
    }
    return std::nullopt;
}

enum LongOnly { kShare = kFirstLongOnly, kChart, kCompare, kMerge, kFilesFrom, kTop, kSolve };

constexpr std::array<OptionDeclaration, 15> kOptions = {{
    {"sort", 's', "ORDER",
     "alphabet (the default for letters: the lower-case letters, the upper-case ones, then yo) "
     "or count (most frequent first; the default for n-grams)",
     [](std::string_view v, Options& o) { return chooseSort(v, o); }, namesOf<kSortOrders>},
    {"ignore-case", 'i', nullptr, "one row per letter, both cases together",
     [](std::string_view, Options& o) -> Problem {
         o.view.ignoreCase = true;
         return std::nullopt;
     }},
    {"share", kShare, "BASE",
     "the share of all characters (the default) or of the letters counted: characters or "
     "letters",
     [](std::string_view v, Options& o) { return choose(v, "share", kShareBases, o.view.share); },
     namesOf<kShareBases>},
    {"chart", kChart, nullptr, "a bar after each row, to scale",
     [](std::string_view, Options& o) -> Problem {
         o.chart = true;
         return std::nullopt;
     }},
    {"compare", kCompare, "FILE",
     "compare with Russian as it is written (implies -i and --share=letters), or with the "
     "total of FILE, a document that --format=json wrote: each row's share there, the "
     "difference and chi-squared; for letters (Russian's from the National Corpus) also the "
     "index of coincidence; with -n, the pairs or triples (Russian's from four Debian "
     "packages' Russian text)",
     [](std::string_view v, Options& o) -> Problem {
         o.view.compare = true;
         o.compareFile = std::string(v);
         return std::nullopt;
     },
     nullptr, true},
    {"ngrams", 'n', "N",
     "count letter pairs (2) or triples (3) instead of letters (1): runs of N Russian letters, "
     "both cases together, that any other character breaks; each with its share of all of "
     "them",
     [](std::string_view v, Options& o) { return chooseNgrams(v, o); }, ngramValues},
    {"top", kTop, "K", "only the first K rows of each table, of letters or of n-grams",
     [](std::string_view v, Options& o) { return chooseTop(v, o); }},
    {"encoding", 'e', "NAME",
     "the text's encoding: @ENCODINGS@; auto tells it from the start of each file (the "
     "default for FILEs; the dialogue's is cp1251)",
     [](std::string_view v, Options& o) { return chooseEncoding(v, o); }, encodingValues},
    {"jobs", 'j', "N", "count each FILE on N threads (the default: one per processor available)",
     [](std::string_view v, Options& o) { return chooseJobs(v, o); }},
    {"format", 'f', "FORMAT",
     "table (the default), csv or json, for FILE operands; CSV and JSON are UTF-8",
     [](std::string_view v, Options& o) {
         o.formatGiven = true;
         return choose(v, "format", kFormats, o.format);
     },
     namesOf<kFormats>},
    {"merge", kMerge, nullptr,
     "add up the FILEs (- or none: standard input) that --format=json wrote, and print their "
     "total",
     [](std::string_view, Options& o) -> Problem {
         o.merge = true;
         return std::nullopt;
     }},
    {"files0-from", kFilesFrom, "F",
     "the FILEs named in F (- for standard input), each ended by a NUL, after those on the "
     "command line: for more names than a command line holds",
     [](std::string_view v, Options& o) -> Problem {
         o.filesFrom = std::string(v);
         return std::nullopt;
     }},
    {"solve", kSolve, "KIND",
     "find the key of each FILE's classical cipher from its statistics, and print the key and "
     "the plaintext: KIND caesar, affine, vigenere, substitution, or auto (the default: told "
     "from the text); the 33 letters in alphabet order, or the 32 without yo",
     [](std::string_view v, Options& o) { return chooseCipher(v, o); }, cipherValues, true},
    {"help", 'h', nullptr, "show this help and exit",
     [](std::string_view, Options& o) -> Problem {
         o.help = true;
         return std::nullopt;
     }},
    {"version", 'V', nullptr, "show the version and exit",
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
    return kOptions;
}

bool takesPartInSolving(int key) {
    return std::find(kCountsOnly.begin(), kCountsOnly.end(), key) == kCountsOnly.end();
}
