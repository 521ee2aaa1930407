/*
 * Turns the text given for an option into settings in Options, or into a UsageError that quotes
 * it. Names from a fixed list go through placeOfValue, which also takes the beginning of a single
 * name; encodings are looked up with encodingNamed first and by their beginnings after. Numbers
 * must be digits from end to end and lie in a range. An empty Problem means that the value was
 * taken.
 */
#include "option_values.h"

#include <charconv>

#include "control_characters.h"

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

std::string invalidArgument(std::string_view given, std::string_view option) {
    return filledIn(translated("invalid argument '%s' for '--%s'"),
                    {controlsEscaped(given), option});
}

std::string ambiguousArgument(std::string_view given, std::string_view option) {
    return filledIn(translated("ambiguous argument '%s' for '--%s'"),
                    {controlsEscaped(given), option});
}

std::string withValidArguments(std::string complaint, const std::vector<std::string>& names) {
    complaint += "\n" + translated("Valid arguments are:");
    for (const std::string& name : names) {
        complaint += "\n  - " + quoted(name);
    }
    return complaint;
}

std::variant<std::size_t, UsageError> placeOfValue(std::string_view given, std::string_view option,
                                                   const std::vector<std::string>& names) {
    // Beginnings are only noted until the whole list is seen, since an exact name further on wins
    // over them. For --sort, "alph" leaves {0} here and gives place 0, alphabet, while "x" leaves
    // it empty and is refused.
    std::vector<std::size_t> begun;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (given == names[i]) {
            return i;
        }
        // Every string starts with an empty one, so without the first test an empty value would
        // begin all the names and be called ambiguous instead of invalid.
        if (!given.empty() && names[i].starts_with(given)) {
            begun.push_back(i);
        }
    }
    if (begun.size() == 1) {
        return begun.front();
    }
    return UsageError{withValidArguments(
        begun.empty() ? invalidArgument(given, option) : ambiguousArgument(given, option), names)};
}

// The value named `given`, or getopt's words for a wrong one.

Problem chooseEncoding(std::string_view given, Options& options) {
    std::optional<EncodingChoice> choice = encodingNamed(given);
    if (!choice) {
        // The start of one name alone, in either case, as the names are.
        std::vector<std::string> begun;
        // Names and aliases count one by one, so a beginning that an encoding shares with its own
        // alias is ambiguous too.
        for (const std::string& name : encodingValues()) {
            if (!given.empty() && beginsIgnoringCase(name, given)) {
                begun.push_back(name);
            }
        }
        if (begun.size() != 1) {
            return UsageError{(begun.empty() ? invalidArgument(given, "encoding")
                                             : ambiguousArgument(given, "encoding")) +
                              "\n" + translated("Valid arguments are:") + " " + encodingNames()};
        }
        // Whatever encodingValues lists must be known to encodingNamed, for the result is used
        // below without another check.
        choice = encodingNamed(begun.front());
    }
    options.encoding = *choice;
    options.encodingGiven = true;
    return std::nullopt;
}

Problem chooseJobs(std::string_view given, Options& options) {
    // More threads than any machine's processors would only cost memory.
    constexpr unsigned kMostJobs = 1024;
    unsigned jobs = 0;
    // from_chars takes no leading space or plus sign and stops at the first character that is no
    // digit: "8x" gives 8 with end at the x, so the comparison below refuses it. Empty or
    // overflowing text comes back as an error.
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), jobs);
    if (error != std::errc() || end != given.data() + given.size() || jobs == 0 ||
        jobs > kMostJobs) {
        return UsageError{
            filledIn(translated("invalid number of jobs: '%s'"), {controlsEscaped(given)})};
    }
    options.jobs = jobs;
    return std::nullopt;
}

namespace {

// A whole number in [least, most], or `complaint` (English, with a %s for
// the value) for another.
Problem chooseNumber(std::string_view given, const char* complaint, std::size_t least,
                     std::size_t most, std::size_t& chosen) {
    // Kept apart from chosen, which chooseTop passes straight from Options, so that a number out
    // of range leaves the old setting alone.
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), value);
    if (error != std::errc() || end != given.data() + given.size() || value < least ||
        value > most) {
        return UsageError{filledIn(translated(complaint), {controlsEscaped(given)})};
    }
    chosen = value;
    return std::nullopt;
}

}  // namespace

Problem chooseNgrams(std::string_view given, Options& options) {
    std::size_t length = 0;
    if (Problem problem = chooseNumber(given, markedForTranslation("invalid n-gram length: '%s'"),
                                       1, kLongestNgram, length)) {
        return problem;
    }
    // The cast cuts nothing: length is at most kLongestNgram, up to which ngramValues counts in
    // unsigned.
    options.ngramLength = static_cast<unsigned>(length);
    return std::nullopt;
}

Problem chooseSort(std::string_view given, Options& options) {
    if (Problem problem = choose(given, "sort", kSortOrders, options.view.sort)) {
        return problem;
    }
    // Reached only with a valid name, so a refused one changes neither order.
    options.ngrams.sort = options.view.sort;
    return std::nullopt;
}

// The same rows for the letters' tables and the n-grams'.
Problem chooseTop(std::string_view given, Options& options) {
    // The upper bound is the largest std::size_t, so of the numbers that fit only 0 is refused.
    if (Problem problem = chooseNumber(given, markedForTranslation("invalid number of rows: '%s'"),
                                       1, static_cast<std::size_t>(-1), options.view.top)) {
        return problem;
    }
    options.ngrams.top = options.view.top;
    return std::nullopt;
}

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
    // Set before the value is checked: a refused one still leaves solve on and cipher empty.
    options.solve = true;
    options.cipher = std::nullopt;  // the bare --solve, and auto
    if (given.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> names = cipherValues();
    const auto place = placeOfValue(given, "solve", names);
    if (const auto* error = std::get_if<UsageError>(&place)) {
        return *error;
    }
    if (const std::string& name = names[std::get<std::size_t>(place)]; name != kAutomaticCipher) {
        options.cipher = cipherKindNamed(name);
    }
    return std::nullopt;
}
