// How the dialogue reads its input: the words and bytes that make a path
// or an answer, the end of the input, and a failed read.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <sstream>
#include <string>

#include "dialogue_helpers.h"
#include "input_buffer.h"

namespace {

TEST_F(Dialogue, WordsAndCharactersFeedTheFollowingReads) {
    struct Case {
        std::string input;
        std::size_t cycles;
        std::size_t results;
    };
    const std::vector<Case> cases = {
        {file + " tail\n0\n", 2, 1},  // answer "t", then "ail" is a path, answer 0
        {file + "\n10\n", 2, 1},      // the answer 1, then 0 as the next path
        {file + "\n01\n", 1, 1},     {file + "\n   0\n", 1, 1}, {"\t\n " + file + "\t\n0", 1, 1},
        {file + "\nxyz0 0", 2, 1},  // answer "x", then path "yz0" fails, answer 0
    };
    for (const Case& c : cases) {
        const Transcript t = converse(c.input);
        EXPECT_EQ(t.status, 0) << c.input;
        EXPECT_EQ(occurrences(t.out, kPathPrompt.view()), c.cycles) << c.input;
        EXPECT_EQ(occurrences(t.out, kResultsHeading.view()), c.results) << c.input;
    }
}

TEST_F(Dialogue, EndOfInputEndsTheProgram) {
    const std::string prompt(kPathPrompt.view());
    const std::string again(kContinuePrompt.view());
    struct Case {
        std::string input;
        std::string outEnd;
        std::size_t results;
    };
    const std::vector<Case> cases = {
        {"", prompt + "\n", 0},
        {"  \n\t", prompt + "\n", 0},
        {file, again + "\n", 1},  // the path cut short by the end still counts
        {file + "\n \n", again + "\n", 1},
        {file + "\n1" + file, again + "\n", 2},
    };
    for (const Case& c : cases) {
        const Transcript t = converse(c.input);
        EXPECT_EQ(t.status, 0);
        EXPECT_TRUE(t.out.ends_with(c.outEnd)) << c.input;
        EXPECT_EQ(occurrences(t.out, kResultsHeading.view()), c.results) << c.input;
    }
}

TEST_F(Dialogue, PathLengthLimit) {
    // Paths of exactly 254 and 255 characters, naming files that exist.
    const std::string base = dir.path().string() + "/";
    const std::string longest = dir.write(std::string(254 - base.size(), 'p'), "\xE0");
    const std::string tooLong = dir.write(std::string(255 - base.size(), 'p'), "\xE0");
    ASSERT_EQ(longest.size(), 254u);
    ASSERT_EQ(tooLong.size(), 255u);

    const Transcript fits = converse(longest + "\n0\n");
    EXPECT_EQ(occurrences(fits.out, kResultsHeading.view()), 1u);
    EXPECT_EQ(fits.err, "");

    // The whole long word is consumed: "0" after it is the answer.
    const Transcript rejected = converse(tooLong + std::string(5000, 'q') + " 0\n");
    EXPECT_EQ(rejected.status, 0);
    EXPECT_EQ(rejected.err, std::string(kPathTooLong.view()) + "\n");
    EXPECT_EQ(occurrences(rejected.out, kResultsHeading.view()), 0u);
    EXPECT_EQ(occurrences(rejected.out, kPathPrompt.view()), 1u);
}

// A path that begins with a quote (Windows' console types one so for a file
// dragged into it) may hold blanks: it runs to the closing quote, or else to
// the line's end; unquoted, it is one word as before.
TEST_F(Dialogue, QuotedPathsMayHoldBlanks) {
    const std::string spaced = dir.write("my notes.txt", "\xE0\xE1");
    const std::string base = dir.path().string() + "/";
    const std::string longest = dir.write(std::string(254 - base.size() - 2, 'p') + " p", "\xE0");
    const std::string tooLong = dir.write(std::string(255 - base.size() - 2, 'p') + " p", "\xE0");
    const std::string tooLongLine(kPathTooLong.view());
    struct Case {
        std::string input;
        std::size_t cycles;
        std::size_t results;
        std::string err;
    };
    const std::vector<Case> cases = {
        {'"' + spaced + "\"\n0\n", 1, 1, ""},
        {'"' + spaced + "\"0", 1, 1, ""},        // what follows the quote is the answer
        {'"' + spaced + "\n0\n", 1, 1, ""},      // unclosed: to the line's end
        {'"' + spaced + "\r\n0\r\n", 1, 1, ""},  // a CR LF line end too
        {'"' + spaced + "\n\"0\"\n", 2, 1, openFailedLine()},  // not past it: "0" is the next
        {'"' + spaced, 1, 1, ""},                              // cut short by the end
        {"\"\" 0", 1, 0, openFailedLine()},                    // no path at all
        {'"' + longest + "\" 0", 1, 1, ""},                    // 254 bytes within the quotes
        {'"' + tooLong + "\" 0", 1, 0, tooLongLine + "\n"},
        // Unquoted, "my" and "notes.txt" are a path and an answer, as ever,
        // and a quote inside a word is a byte of it.
        {spaced + "\n0\n", 2, 0, openFailedLine() + openFailedLine()},
        {base + "my\"notes.txt\" 0", 1, 0, openFailedLine()},
    };
    for (const Case& c : cases) {
        const Transcript t = converse(c.input);
        EXPECT_EQ(t.status, 0) << c.input;
        EXPECT_EQ(occurrences(t.out, kPathPrompt.view()), c.cycles) << c.input;
        EXPECT_EQ(occurrences(t.out, kResultsHeading.view()), c.results) << c.input;
        EXPECT_EQ(t.err, c.err) << c.input;
    }
}

TEST_F(Dialogue, NulAndControlBytesStillEnd) {
    std::string input(300, '\0');
    input += "\x01\x1A\xFF";
    const Transcript t = converse(input);
    EXPECT_EQ(t.status, 0);
    // A NUL ends the path before it (an empty path, which fails to open)
    // and is then the answer: one cycle per NUL, and one for the last word,
    // after which the input ends at the answer.
    EXPECT_EQ(occurrences(t.out, kPathPrompt.view()), 301u);
    EXPECT_EQ(occurrences(t.out, kContinuePrompt.view()), 301u);
    EXPECT_EQ(occurrences(t.err, kOpenFailed.view()), 301u);
}

// A read that fails (not the end of the input) ends the dialogue with the
// system's reason and status 1.
TEST(DialogueInput, ReadErrorIsReportedNotTakenForTheEnd) {
    struct FailingBuffer : std::streambuf {
        int_type underflow() override { throw InputError{EISDIR}; }
    } failing;
    std::istream in(&failing);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runDialogue(in, out, err, noClear), 1);
    EXPECT_EQ(err.str(),
              "letterfreq: standard input: " + std::string(std::strerror(EISDIR)) + "\n");
}

// In a UTF-8 console a Cyrillic answer is one character of two bytes: "да"
// answers "д", and "а" is the next path.
TEST_F(Dialogue, MultibyteAnswerIsOneCharacter) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "no C.UTF-8 locale here";
    }
    const Transcript t = converse(file + "\n\xD0\xB4\xD0\xB0\n1 " + file + "\n0\n");
    const Transcript invalid = converse(file + "\n\xD0x 0\n");
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(occurrences(t.out, kPathPrompt.view()), 3u);  // the file, "а", the file
    EXPECT_EQ(occurrences(t.out, kResultsHeading.view()), 2u);
    EXPECT_EQ(t.err, openFailedLine());
    // A lead byte without its continuation is taken alone; "x" is the next path.
    EXPECT_EQ(occurrences(invalid.out, kPathPrompt.view()), 2u);
    EXPECT_EQ(occurrences(invalid.out, kResultsHeading.view()), 1u);
    EXPECT_EQ(invalid.err, openFailedLine());
}

}  // namespace
