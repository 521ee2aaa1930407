/*
 * Matches encoding names given by a user against kEncodings and lists them for messages, ignoring
 * case throughout.
 */
#include "encodings.h"

#include <algorithm>
#include <cctype>

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast matters where char is signed: tolower is undefined for negative values other
        // than EOF.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool beginsIgnoringCase(std::string_view name, std::string_view start) {
    // The size test comes first, so a full name is not its own beginning.
    return start.size() < name.size() && sameIgnoringCase(name.substr(0, start.size()), start);
}

std::optional<EncodingChoice> encodingNamed(std::string_view name) {
    if (sameIgnoringCase(name, kAutomaticEncoding)) {
        return EncodingChoice{};
    }
    for (const EncodingFacts& facts : kEncodings) {
        // Without the test for an empty alias, an empty name would match the first entry that has
        // none.
        if (sameIgnoringCase(name, facts.name) ||
            (!facts.alias.empty() && sameIgnoringCase(name, facts.alias))) {
            return EncodingChoice{facts.encoding};
        }
    }
    return std::nullopt;
}

std::string encodingNames() {
    std::string names;
    for (const EncodingFacts& facts : kEncodings) {
        names += std::string(facts.name);
        if (!facts.alias.empty()) {
            names += " (" + std::string(facts.alias) + ")";
        }
        names += ", ";
    }
    return names + std::string(kAutomaticEncoding);
}
