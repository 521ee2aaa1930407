#include "dialogue.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "analizator.h"
#include "console.h"
#include "input_buffer.h"
#include "report.h"
#include "texts.h"

namespace {

enum class WordRead { complete, tooLong, endOfInput };

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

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

// The first non-blank character, whole in the console's encoding (a UTF-8
// letter is several bytes); what follows it stays in the input. False when
// the input ends first.
bool readAnswer(std::istream& in, std::string& answer) {
    std::streambuf& input = *in.rdbuf();
    if (!skipBlanks(input)) {
        return false;
    }
    answer.assign(1, static_cast<char>(input.sbumpc()));
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t length = std::mbrtowc(&wide, answer.data(), 1, &state);
    while (length == static_cast<std::size_t>(-2)) {  // a character begun, not complete
        const int next = input.sgetc();
        if (next == std::char_traits<char>::eof()) {
            break;
        }
        const char byte = static_cast<char>(next);
        std::mbstate_t trial = state;
        length = std::mbrtowc(&wide, &byte, 1, &trial);
        if (length == static_cast<std::size_t>(-1)) {
            break;  // not part of it: it stays for the next read
        }
        state = trial;
        answer.push_back(byte);
        input.sbumpc();
    }
    return true;
}

// A leading "~/" is the home directory, as the line editor's completion offers it.
std::string expandHome(const std::string& path) {
    if (!path.starts_with("~/")) {
        return path;
    }
    const std::string home = homeDirectory();
    return home.empty() ? path : home + path.substr(1);
}

// "letterfreq: WHAT: reason" on standard error; once, where it is handled.
int reportFailure(std::ostream& err, std::string_view what, std::string_view reason) {
    err << kProgramName << ": " << what << ": " << reason << std::endl;
    return kExitFailure;
}

// Standard output has failed, with the system's reason where it gave one.
int outputFailed(std::ostream& err, int error) {
    return reportFailure(err, kStandardOutput, error != 0 ? std::strerror(error) : kWriteError);
}

void showError(std::ostream& err, const char* msg) {
    err << msg << std::endl;
}

// Writes a question and shows it before the program waits; false when
// standard output has failed and nobody can see the dialogue any more.
bool ask(std::ostream& out, std::string_view question) {
    errno = 0;
    out << question << std::flush;
    return static_cast<bool>(out);
}

// No answer can come once the input has ended: close the prompt's line and stop.
int endOfInput(std::ostream& out) {
    out << '\n' << std::flush;
    return kExitSuccess;
}

int converse(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen) {
    Analizator analizator;
    std::string path;
    std::string answer;
    for (;;) {
        clearScreen(out);
        if (!ask(out, kPathPrompt.view())) {
            return outputFailed(err, errno);
        }

        const WordRead word = readWord(in, path, kMaxPathLength);
        if (word == WordRead::endOfInput) {
            return endOfInput(out);
        }
        if (word == WordRead::tooLong) {
            showError(err, kPathTooLong.c_str());
        } else {
            try {
                analizator.readFile(expandHome(path).c_str());
                analizator.analyze();
                errno = 0;
                out << kResultsHeading.view() << analizator;
                if (!out) {
                    return outputFailed(err, errno);
                }
            } catch (char* msg) {
                showError(err, msg);
            }
        }

        if (!ask(out, kContinuePrompt.view())) {
            return outputFailed(err, errno);
        }
        if (!readAnswer(in, answer)) {
            return endOfInput(out);
        }
        if (answer == "0") {
            return kExitSuccess;
        }
    }
}

}  // namespace

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen) {
    try {
        return converse(in, out, err, clearScreen);
    } catch (const InputError& failure) {
        return reportFailure(err, kStandardInput, std::strerror(failure.code));
    }
}
