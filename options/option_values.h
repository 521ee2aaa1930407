// The values that the options take: their names, and the parsing of each
// into the options, in getopt's words where a value is wrong.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "option_table.h"
#include "translation.h"

template <typename Value>
struct Named {
    std::string_view name;
    Value value;
};

inline constexpr std::array<Named<SortOrder>, 2> kSortOrders = {{
    {"alphabet", SortOrder::alphabet},
    {"count", SortOrder::count},
}};
inline constexpr std::array<Named<ShareBase>, 2> kShareBases = {{
    {"characters", ShareBase::characters},
    {"letters", ShareBase::letters},
}};
inline constexpr std::array<Named<OutputFormat>, 3> kFormats = {{
    {"table", OutputFormat::table},
    {"csv", OutputFormat::csv},
    {"json", OutputFormat::json},
}};

template <typename Value, std::size_t N>
std::vector<std::string> namesIn(const std::array<Named<Value>, N>& names) {
    std::vector<std::string> all;
    for (const auto& named : names) {
        all.emplace_back(named.name);
    }
    return all;
}

// The names of a table, as the option table lists an option's values.
template <auto& names>
std::vector<std::string> namesOf() {
    return namesIn(names);
}

// getopt's words for a value that is none of an option's, and for one that
// begins several.
std::string invalidArgument(std::string_view given, std::string_view option);
std::string ambiguousArgument(std::string_view given, std::string_view option);

// The complaint about a value, followed by the list of the valid ones.
std::string withValidArguments(std::string complaint, const std::vector<std::string>& names);

// The place of `given` among `names`: the name itself, or the one name
// that it begins, as coreutils takes an abbreviation of a value; or
// getopt's words for a value that none or several begin with.
std::variant<std::size_t, UsageError> placeOfValue(std::string_view given, std::string_view option,
                                                   const std::vector<std::string>& names);

template <typename Value, std::size_t N>
Problem choose(std::string_view given, std::string_view option,
               const std::array<Named<Value>, N>& names, Value& chosen) {
    const auto place = placeOfValue(given, option, namesIn(names));
    if (const auto* error = std::get_if<UsageError>(&place)) {
        return *error;
    }
    chosen = names[std::get<std::size_t>(place)].value;
    return std::nullopt;
}

// Every name --encoding takes: the encodings, their aliases and auto.
std::vector<std::string> encodingValues();
std::vector<std::string> ngramValues();
// --solve's KIND: a cipher's name, or this for telling it from the text.
inline constexpr std::string_view kAutomaticCipher = "auto";
std::vector<std::string> cipherValues();

Problem chooseEncoding(std::string_view given, Options& options);
Problem chooseJobs(std::string_view given, Options& options);
Problem chooseNgrams(std::string_view given, Options& options);
Problem chooseSort(std::string_view given, Options& options);
Problem chooseTop(std::string_view given, Options& options);
Problem chooseCipher(std::string_view given, Options& options);
