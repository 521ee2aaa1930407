#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

std::variant<Options, UsageError> parse(std::vector<std::string> words) {
    words.insert(words.begin(), "letterfreq");
    return parseCommandLine(words);
}

Options accepted(const std::vector<std::string>& words) {
    const std::variant<Options, UsageError> parsed = parse(words);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<Options>(parsed);
}

TEST(CommandLine, OptionsAndOperands) {
    const Options none = accepted({});
    EXPECT_TRUE(none.files.empty());
    EXPECT_EQ(none.view, ViewOptions{});
    EXPECT_FALSE(none.chart);

    const Options all = accepted({"-s", "count", "-i", "--share=letters", "--chart", "--compare",
                                  "a.txt", "--format=json", "-", "b.txt"});
    EXPECT_EQ(all.view.sort, SortOrder::count);
    EXPECT_TRUE(all.view.ignoreCase);
    EXPECT_EQ(all.view.share, ShareBase::letters);
    EXPECT_TRUE(all.view.compare);
    EXPECT_TRUE(all.chart);
    EXPECT_EQ(all.format, OutputFormat::json);
    EXPECT_EQ(all.files, (std::vector<std::string>{"a.txt", "-", "b.txt"}));

    // "--" ends the options: what follows is a file, even "-i".
    const Options ended = accepted({"--sort=alphabet", "--", "-i", "--chart"});
    EXPECT_FALSE(ended.view.ignoreCase);
    EXPECT_EQ(ended.files, (std::vector<std::string>{"-i", "--chart"}));

    EXPECT_TRUE(accepted({"--help"}).help);
    EXPECT_TRUE(accepted({"-V"}).version);
    EXPECT_EQ(accepted({"-fcsv", "x"}).format, OutputFormat::csv);
    EXPECT_EQ(accepted({"--form=table", "x"}).format,
              OutputFormat::table);  // an unambiguous prefix
}

// Names from a list are FILE operands: the encoding is detected and a
// format may be given, as with names on the command line.
TEST(CommandLine, NamesFromAListAreOperands) {
    const Options listed = accepted({"--files0-from=names", "-f", "json"});
    EXPECT_EQ(listed.filesFrom, "names");
    EXPECT_TRUE(listed.files.empty());
    EXPECT_FALSE(listed.encoding.given);
    EXPECT_EQ(listed.format, OutputFormat::json);
}

TEST(CommandLine, UsageErrors) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--sortt=count"}, "unrecognized option '--sortt=count'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"a.txt", "-s"}, "option requires an argument -- 's'"},
        {{"--share"}, "option '--share' requires an argument"},
        {{"--chart=yes"}, "option '--chart' doesn't allow an argument"},
        // Abbreviations: getopt's diagnosis with the whole name, or the candidates.
        {{"--c", "p.txt"}, "option '--c' is ambiguous; possibilities: '--chart' '--compare'"},
        {{"--s=count"}, "option '--s' is ambiguous; possibilities: '--sort' '--share'"},
        {{"--char=x"}, "option '--chart' doesn't allow an argument"},
        {{"--sor"}, "option '--sort' requires an argument"},
        {{"--sort=size"},
         "invalid argument 'size' for '--sort'\nValid arguments are:\n"
         "  - 'alphabet'\n  - 'count'"},
        {{"--share=words", "a"},
         "invalid argument 'words' for '--share'\nValid arguments are:\n"
         "  - 'characters'\n  - 'letters'"},
        {{"-f", "xml", "a"},
         "invalid argument 'xml' for '--format'\nValid arguments are:\n"
         "  - 'table'\n  - 'csv'\n  - 'json'"},
        {{"--format=csv"}, "--format applies to FILE operands, not to the dialogue"},
    };
    for (const Case& c : cases) {
        const std::variant<Options, UsageError> parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.words.front();
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << c.words.front();
    }
}

}  // namespace
