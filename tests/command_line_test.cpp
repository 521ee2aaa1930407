#include "command_line.h"
#include "option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
// A value's abbreviation is the one value that it begins, as coreutils
// takes one: an ambiguous one is refused above.
TEST(CommandLine, ValuesMayBeAbbreviated) {
    const Options options = accepted({"-s", "c", "--sh=l", "-f", "j", "a.txt"});
    EXPECT_EQ(options.view.sort, SortOrder::count);
    EXPECT_EQ(options.view.share, ShareBase::letters);
    EXPECT_EQ(options.format, OutputFormat::json);
    EXPECT_EQ(accepted({"--sort=alpha", "-f", "t", "a.txt"}).view.sort, SortOrder::alphabet);
    // An encoding's name, or its alias, in either case as the names are.
    for (const auto& [given, encoding] :
         {std::pair{"koi", Encoding::koi8r}, std::pair{"Win", Encoding::cp1251},
          std::pair{"utf-16b", Encoding::utf16be}}) {
        EXPECT_EQ(accepted({"-e", given, "a.txt"}).encoding.given, encoding) << given;
    }
}

// The help texts explain the values in words of their own, so nothing but
// this holds them to the values the option takes (the encodings' are
// filled in from their table).
TEST(CommandLine, EveryValueIsNamedInItsHelp) {
    for (const OptionDeclaration& option : optionDeclarations()) {
        if (option.values == nullptr ||
            std::string_view(option.help).find(kEncodingsMark) != std::string_view::npos) {
            continue;
        }
        for (const std::string& value : option.values()) {
            EXPECT_NE(std::string_view(option.help).find(value), std::string_view::npos)
                << "--" << option.name << "'s help does not name " << value;
        }
    }
}

// --help and --version act where they stand: what follows them is not
// judged, and what comes before them is.
TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    EXPECT_TRUE(accepted({"--help", "--bogus"}).help);
    EXPECT_TRUE(accepted({"-V", "-j0"}).version);
    EXPECT_TRUE(accepted({"--format=csv", "--help"}).help);  // no FILE, but help asked
    EXPECT_TRUE(std::holds_alternative<UsageError>(parse({"--bogus", "--help"})));
}

TEST(CommandLine, NamesFromAListAreOperands) {
    const Options listed = accepted({"--files0-from=names", "-f", "json"});
    EXPECT_EQ(listed.filesFrom, std::optional<std::string>("names"));
    EXPECT_TRUE(listed.files.empty());
    EXPECT_FALSE(listed.encoding.given);
    EXPECT_EQ(listed.format, OutputFormat::json);
}

TEST(CommandLine, SolveTakesAnOptionalKind) {
    struct Case {
        std::vector<std::string> words;
        std::optional<CipherKind> cipher;
    };
    const std::vector<Case> cases = {
        {{"--solve", "c.txt"}, std::nullopt},
        {{"--solve=auto", "c.txt"}, std::nullopt},
        {{"--solve=vigenere", "-e", "koi8-r", "c.txt"}, CipherKind::vigenere},
        {{"--sol=substitution", "-f", "json", "c.txt"}, CipherKind::substitution},
        // A value's abbreviation, as coreutils takes one.
        {{"--solve=aff", "c.txt"}, CipherKind::affine},
        {{"--solve=au", "c.txt"}, std::nullopt},
        // The optional argument is only ever after '=': a word after is a FILE.
        {{"--solve", "caesar"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::variant<Options, UsageError> parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << c.words.front();
        const Options& options = std::get<Options>(parsed);
        EXPECT_TRUE(options.solve);
        EXPECT_EQ(options.cipher, c.cipher) << c.words.front();
        EXPECT_EQ(options.files.size(), 1U);
        EXPECT_TRUE(reportOptions(options).solving);
    }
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
        {{"--s=count"}, "option '--s' is ambiguous; possibilities: '--sort' '--share' '--solve'"},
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
        {{"-e", "utf", "a"},
         "ambiguous argument 'utf' for '--encoding'\nValid arguments are: cp1251 (windows-1251), "
         "utf-8, koi8-r, cp866 (ibm866), iso-8859-5, mac-cyrillic, utf-16le, utf-16be, auto"},
        {{"--solve=a", "c.txt"},
         "ambiguous argument 'a' for '--solve'\nValid arguments are:\n"
         "  - 'caesar'\n  - 'affine'\n  - 'vigenere'\n  - 'substitution'\n  - 'auto'"},
        // What was given is shown with its control characters escaped.
        {{"--sort=\x1b[2J", "a"},
         "invalid argument '\\033[2J' for '--sort'\nValid arguments are:\n"
         "  - 'alphabet'\n  - 'count'"},
        {{"--\x1b]0;x\x07", "a"}, "unrecognized option '--\\033]0;x\\007'"},
        {{"--sort=\\033'", "a"},
         "invalid argument '\\\\033\\'' for '--sort'\nValid arguments are:\n"
         "  - 'alphabet'\n  - 'count'"},
        {{"--sort=", "a"},
         "invalid argument '' for '--sort'\nValid arguments are:\n"
         "  - 'alphabet'\n  - 'count'"},
        // What has no part in solving a cipher, refused with --solve in either order.
        {{"--solve", "-n", "2", "c.txt"},
         "--ngrams shapes the counts' tables, which --solve does not print"},
        {{"--merge", "--solve", "c.txt"},
         "--merge shapes the counts' tables, which --solve does not print"},
        {{"--solve", "-i", "c.txt"},
         "--ignore-case shapes the counts' tables, which --solve does not print"},
        {{"--solve", "--chart", "c.txt"},
         "--chart shapes the counts' tables, which --solve does not print"},
        {{"--solve", "-f", "csv", "c.txt"}, "--solve writes a table or JSON, not CSV"},
        {{"--solve"}, "--solve applies to FILE operands, not to the dialogue"},
        {{"--solve=rot13", "c.txt"},
         "invalid argument 'rot13' for '--solve'\nValid arguments are:\n"
         "  - 'caesar'\n  - 'affine'\n  - 'vigenere'\n  - 'substitution'\n  - 'auto'"},
    };
    for (const Case& c : cases) {
        const std::variant<Options, UsageError> parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.words.front();
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << c.words.front();
    }
}

}  // namespace
