#include "dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dialogue_helpers.h"
#include "formats.h"

namespace {

using namespace std::string_literals;

TEST_F(Dialogue, OneFileThenZero) {
    const Transcript t = converse(file + "\n0\n");
    EXPECT_EQ(t.status, 0);
    EXPECT_TRUE(
        t.out.starts_with(std::string(kPathPrompt.view()) + std::string(kResultsHeading.view())));
    EXPECT_NE(t.out.find("\n\xE0\t2\t50\n\xE1\t1\t25\n"), std::string::npos);
    EXPECT_TRUE(t.out.ends_with(kContinuePrompt.view()));
    EXPECT_EQ(t.err, "");
}

TEST_F(Dialogue, FailedCycleShowsTheErrorAndNoResults) {
    const Transcript t = converse(file + "\n1\n" + dir.path().string() + "/none\n0\n");
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.err, openFailedLine());
    EXPECT_EQ(occurrences(t.out, kResultsHeading.view()), 1u);  // the first cycle's only
    EXPECT_EQ(occurrences(t.out, kContinuePrompt.view()), 2u);
    EXPECT_TRUE(
        t.out.ends_with(std::string(kPathPrompt.view()) + std::string(kContinuePrompt.view())));
}

TEST_F(Dialogue, FailedCycleBetweenGoodOnesPrintsNothingOfTheEarlierTable) {
    const Transcript t = converse(file + "\n1 missing\n1 " + file + "\n0");
    EXPECT_EQ(t.err, openFailedLine());
    const std::string heading(kResultsHeading.view());
    const std::string again(kContinuePrompt.view());
    ASSERT_EQ(occurrences(t.out, heading), 2u);
    const std::size_t first = t.out.find(heading);
    const std::size_t second = t.out.find(heading, first + 1);
    const std::string firstTable = t.out.substr(first, t.out.find(again, first) - first);
    const std::string secondTable = t.out.substr(second, t.out.find(again, second) - second);
    EXPECT_EQ(firstTable, secondTable);
    // Between them: the first continue prompt, the failed cycle's two prompts, and a path prompt.
    const std::string between =
        t.out.substr(first + firstTable.size(), second - first - firstTable.size());
    EXPECT_EQ(between,
              again + std::string(kPathPrompt.view()) + again + std::string(kPathPrompt.view()));
}

// Notepad saves UTF-8 without a mark, and "Unicode" as UTF-16LE with one;
// both are read as they are and say so. Windows-1251, and whatever -e
// names, are read as before and say nothing.
TEST_F(Dialogue, ReadsWhatTheBytesDecisivelyShowAndSaysSo) {
    const std::string utf8 =
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
        "\xD0\xBC\xD0\xB8\xD1\x80!\r\n";  // "Привет, мир!"
    // "Кот и КИТ" with CR LF: К is 1A 04, whose 1A ends a text read by bytes.
    const std::string utf16 =
        "\xFF\xFE\x1A\x04\x3E\x04\x42\x04 \0\x38\x04 \0"
        "\x1A\x04\x18\x04\x22\x04\r\0\n\0"s;
    struct Case {
        const char* what;
        std::string bytes;
        EncodingChoice choice;
        std::string encoding;  // the line's name, or none
        std::string row;       // a letter's row of the table
    };
    const std::vector<Case> cases = {
        {"UTF-8 without a mark", utf8, kWindows1251UnlessDecisive, "utf-8",
         "\n\xF0\t2\t15.3846\n"},  // р
        {"UTF-16LE with its mark", utf16, kWindows1251UnlessDecisive, "utf-16le",
         "\n\xCA\t2\t20\n"},  // К
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n", kWindows1251UnlessDecisive,
         "", "\n\xF0\t2\t15.3846\n"},
        {"UTF-8 under -e cp1251", utf8, {Encoding::cp1251}, "", "\n\xD0\t6\t27.2727\n"},  // Р
        {"UTF-16LE under -e cp1251",
         utf16,
         {Encoding::cp1251},
         "",
         "\n\xFF\t1\t50\n"},  // я, then the end
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("notepad.txt", c.bytes);
        DialogueOptions options;
        options.encoding = c.choice;
        const Transcript t = converse(path + "\n0\n", options);
        std::ostringstream line;
        if (!c.encoding.empty()) {
            writeEncodingLine(line, c.encoding);
        }
        EXPECT_NE(t.out.find(std::string(kResultsHeading.view()) + line.str() + "\xC1"),
                  std::string::npos)
            << c.what;
        EXPECT_EQ(occurrences(t.out, "\xCA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE0"),
                  c.encoding.empty() ? 0u : 1u)
            << c.what;  // "Кодировка"
        EXPECT_NE(t.out.find(c.row), std::string::npos) << c.what;
    }
}

TEST(DialogueOutput, StopsWhenOutputFailsAndSaysSo) {
    std::istringstream in(std::string(1000, 'x') + " ");
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(runDialogue(in, out, err, noClear), 1);
    EXPECT_EQ(err.str(), "letterfreq: standard output: write error\n");
}

}  // namespace
