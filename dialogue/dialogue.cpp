#include "dialogue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <string_view>

#include "analizator.h"
#include "arguments.h"
#include "exit_status.h"
#include "failure_report.h"
#include "input_error.h"
#include "progress_line.h"
#include "read_failure.h"
#include "report.h"
#include "results_table.h"
#include "table_style.h"
#include "texts.h"

namespace {

enum class WordRead { complete, tooLong, endOfInput };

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

// One word: up to the next white space or NUL, which stay in the input.
// One that begins with a quote, as Windows' console types a path with
// blanks dragged into it (no Windows file name holds a quote), runs to the
// closing quote, which is consumed, or else to the end of the line; the
// quotes are not part of it. A word longer than `maxLength` is consumed
// whole and reported as too long.
WordRead readWord(std::istream& in, std::string& word, std::size_t maxLength) {
    std::streambuf& input = *in.rdbuf();
    word.clear();
    if (!skipBlanks(input)) {
        return WordRead::endOfInput;
    }
    const bool quoted = input.sgetc() == '"';
    if (quoted) {
        input.sbumpc();
    }
    const auto ends = [quoted](int c) {
        return c == std::char_traits<char>::eof() || c == '\0' ||
               (quoted ? c == '"' || c == '\n' || c == '\r' : isBlank(c));
    };
    bool tooLong = false;
    int c = input.sgetc();
    for (; !ends(c); c = input.snextc()) {
        if (word.size() < maxLength) {
            word.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    if (quoted && c == '"') {
        input.sbumpc();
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

// Standard output has failed, with the system's reason where it gave one.
int outputFailed(std::ostream& err, int error) {
    reportFailure(err, outputFailure(error));
    return kExitFailure;
}

// The dialogue's words for the analyser's failure.
const char* messageFor(const ReadFailure& failure) {
    switch (failure.kind) {
        case ReadFailure::Kind::open:
            return kOpenFailed.c_str();
        case ReadFailure::Kind::read:
            return kReadFailed.c_str();
        case ReadFailure::Kind::memory:
            break;
    }
    return kOutOfMemory.c_str();
}

// The tables of each file: the letters', then the n-grams' where counted.
ReportOptions reportOptions(const DialogueOptions& options) {
    ReportOptions report;
    report.view = options.view;
    report.ngrams = options.ngrams;
    report.tables = Tables::lettersThenNgrams;
    report.style = consoleTableStyle(options.chart);
    report.totalKept = false;
    return report;
}

// The heading, then the analyser's own table (or the view that the options
// ask for), the encoding first where it was detected.
void writeResults(std::ostream& out, const Analizator& analizator, Report& report) {
    out << kResultsHeading.view();
    // No total is kept (reportOptions), so no file is refused for its sake.
    static_cast<void>(report.file({"", NameForm::console, encodingName(analizator.encoding()),
                                   analizator.encodingDetected(), analizator.counts()},
                                  [&](std::ostream& table) { table << analizator; }));
}

void showError(std::ostream& err, const char* msg) {
    err << msg << std::endl;
}

// Reads, analyses and shows one file, or says why it cannot; false once
// standard output has failed.
bool showFile(Analizator& analizator, const std::string& path, std::ostream& out, std::ostream& err,
              Report& report, const DialogueOptions& options) {
    try {
        {
            ProgressLine progress(err, options.progress);
            analizator.readFile(typedPath(path), progress.callback());
        }
        analizator.analyze();
        errno = 0;
        writeResults(out, analizator, report);
        return static_cast<bool>(out);
    } catch (const ReadFailure& failure) {
        showError(err, messageFor(failure));
    } catch (const std::bad_alloc&) {
        showError(err, kOutOfMemory.c_str());
    }
    return true;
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

int converse(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen,
             const DialogueOptions& options) {
    Analizator analizator(options.encoding, options.ngramLength, options.jobs);
    Report report(out, reportOptions(options));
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
        } else if (!showFile(analizator, path, out, err, report, options)) {
            return outputFailed(err, errno);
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

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen,
                const DialogueOptions& options) {
    try {
        return converse(in, out, err, clearScreen, options);
    } catch (const InputError& failure) {
        reportFailure(err, kStandardInput, systemReason(failure.code));
        return kExitFailure;
    }
}
