// What the JSON parser is given of a document: each run of blanks between
// values cut to its first 64 (the parser held every blank it skipped until
// the next value), strings whole up to a length far past any name, and
// the places of its errors counted in the document as it is.
#include "json_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <istream>
#include <iterator>
#include <string>

#include "changing_file.h"
#include "json_reader.h"

namespace {

std::string given(const std::string& document) {
    ChangingFile file(document, document.size(), SIZE_MAX, document.size());
    JsonInput input(file);
    std::istream stream(&input);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string blanks(std::size_t count, char blank = ' ') {
    return std::string(count, blank);
}

TEST(JsonInput, CutsLongRunsOfBlanksBetweenValuesAndKeepsStrings) {
    const std::size_t kept = JsonInput::kBlanksKept;
    const std::string inString = "\"a" + blanks(300) + "\\\"" + blanks(300) + "b\"";
    struct Case {
        std::string document, expected;
    };
    const Case cases[] = {
        {"{" + blanks(kept) + "}", "{" + blanks(kept) + "}"},
        {"{" + blanks(kept + 1) + "}", "{" + blanks(kept) + "}"},
        // Runs that straddle blocks of 64 KiB, and a block of blanks alone.
        {"[1," + blanks(200'000, '\n') + "2]" + blanks(70'000, '\t'),
         "[1," + blanks(kept, '\n') + "2]" + blanks(kept, '\t')},
        {"{" + inString + ":" + blanks(100) + inString + "}",
         "{" + inString + ":" + blanks(kept) + inString + "}"},
        {blanks(65'530) + "\"" + blanks(100) + "\"", blanks(kept) + "\"" + blanks(100) + "\""},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(given(each.document), each.expected) << each.document.size() << " bytes";
    }
}

TEST(JsonInput, ErrorsArePlacedInTheDocumentAsItIs) {
    for (const std::size_t run : {std::size_t{10}, std::size_t{100}, std::size_t{300'000}}) {
        const std::string document = "{\"files\":" + blanks(run, '\n') + "x";
        ChangingFile file(document, document.size(), SIZE_MAX, document.size());
        try {
            readDocument(file, [](DocumentFile&&) {});
            ADD_FAILURE() << "read";
        } catch (const BadDocument& bad) {
            EXPECT_EQ(bad.reason, "not JSON (at byte " + std::to_string(document.size()) + ")");
        }
    }
}

// A string is held whole before the parser hands it on: past any name that
// letterfreq writes, the document is refused at the byte that goes past.
TEST(JsonInput, RefusesAStringLongerThanLetterfreqWrites) {
    const std::string name(JsonInput::kLongestString - 1, 'x');  // and its closing quote
    EXPECT_EQ(given("[\"" + name + "\"]").size(), name.size() + 4);
    try {
        given("[\"" + name + "x\"]");
        ADD_FAILURE() << "given";
    } catch (const BadDocument& bad) {
        EXPECT_EQ(bad.reason, "a string longer than letterfreq writes (at byte " +
                                  std::to_string(name.size() + 4) + ")");
    }
}

}  // namespace
