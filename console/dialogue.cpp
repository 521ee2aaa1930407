#include "dialogue.h"

#include <string>
#include <string_view>

#include "analizator.h"
#include "report.h"
#include "texts.h"

namespace {

enum class WordRead { complete, tooLong, endOfInput };

constexpr int kExitSuccess = 0;
constexpr int kExitOutputFailed = 1;

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips white space; false when the input ends first.
bool skipBlanks(std::streambuf& input) {
    int c = input.sgetc();
    while (isBlank(c)) {
        c = input.snextc();
    }
    return c != std::char_traits<char>::eof();
}

// One word: up to the next white space or NUL, which stay in the input. A
// word longer than `maxLength` is consumed whole and reported as too long.
WordRead readWord(std::istream& in, std::string& word, std::size_t maxLength) {
    std::streambuf& input = *in.rdbuf();
    word.clear();
    if (!skipBlanks(input)) {
        return WordRead::endOfInput;
    }
    bool tooLong = false;
    for (int c = input.sgetc(); c != std::char_traits<char>::eof() && c != '\0' && !isBlank(c);
         c = input.snextc()) {
        if (word.size() < maxLength) {
            word.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    return tooLong ? WordRead::tooLong : WordRead::complete;
}

// The first non-blank character; false when the input ends first.
bool readAnswer(std::istream& in, char& answer) {
    std::streambuf& input = *in.rdbuf();
    if (!skipBlanks(input)) {
        return false;
    }
    answer = static_cast<char>(input.sbumpc());
    return true;
}

void showError(std::ostream& err, const char* msg) {
    err << msg << std::endl;
}

// Writes a question and shows it before the program waits; false when
// standard output has failed and nobody can see the dialogue any more.
bool ask(std::ostream& out, std::string_view question) {
    out << question << std::flush;
    return static_cast<bool>(out);
}

// No answer can come once the input has ended: close the prompt's line and stop.
int endOfInput(std::ostream& out) {
    out << '\n' << std::flush;
    return kExitSuccess;
}

}  // namespace

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen) {
    Analizator analizator;
    std::string path;
    char answer = 0;
    for (;;) {
        clearScreen(out);
        if (!ask(out, kPathPrompt.view())) {
            return kExitOutputFailed;
        }

        const WordRead word = readWord(in, path, kMaxPathLength);
        if (word == WordRead::endOfInput) {
            return endOfInput(out);
        }
        if (word == WordRead::tooLong) {
            showError(err, kPathTooLong.c_str());
        } else {
            try {
                analizator.readFile(path.c_str());
                analizator.analyze();
                out << kResultsHeading.view() << analizator;
            } catch (char* msg) {
                showError(err, msg);
            }
        }

        if (!ask(out, kContinuePrompt.view())) {
            return kExitOutputFailed;
        }
        if (!readAnswer(in, answer)) {
            return endOfInput(out);
        }
        if (answer == '0') {
            return kExitSuccess;
        }
    }
}
