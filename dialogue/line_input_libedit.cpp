#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "carried_bytes.h"
#include "console_window.h"
#include "file_name_completion.h"
#include "input_error.h"
#include "libedit_library.h"
#include "line_input.h"
#include "terminal_line.h"
#include "typed_keys.h"

namespace {

// After a resize libedit takes the cursor to be at the start of the
// question; put it there and have the question and the line drawn anew.
// After Ctrl-Z the shell has left the cursor at the start of a line of its
// own, below what it wrote.
int redrawLine(int, int) {
    const LibeditLibrary& edit = *libedit();  // loaded: libedit calls this
    const std::string_view question = *edit.prompt != nullptr ? *edit.prompt : "";
    const std::string_view typed(*edit.lineBuffer != nullptr ? *edit.lineBuffer : "",
                                 static_cast<std::size_t>(std::max(*edit.point, 0)));
    returnToLineStart(redrawFollowsAReturn() ? 0
                                             : displayColumns(question) + displayColumns(typed));
    edit.resizeTerminal();
    edit.forcedUpdateDisplay();
    return 0;
}

// Reads whole lines from libedit and hands them out character by character,
// each with its line end, as the terminal would have.
class EditedLineBuffer : public std::streambuf {
  public:
    EditedLineBuffer(ConsoleOutput& output, const LibeditLibrary& edit)
        : output_(output), edit_(edit) {}

  protected:
    int_type underflow() override {
        if (gptr() != egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // The question is on the screen already; libedit writes it again from
        // its start, so that it knows where the typing begins.
        const std::string question = output_.currentLine();
        recallHistoryOf(question);
        forgetReturnWhileWriting();
        returnToLineStart(displayColumns(question));
        const std::unique_ptr<char, decltype(&std::free)> typed(edit_.readline(question.c_str()),
                                                                &std::free);
        output_.lineRead();
        if (!typed) {
            // Ctrl-D, or a terminal that has hung up: before libedit read a
            // key (it then reads no more), or while it waited for one.
            int error = takenKeyReadError();
            errno = 0;
            if (error == 0 && !isatty(STDIN_FILENO) && errno == EIO) {
                error = EIO;
            }
            if (error != 0) {
                throw InputError{error};
            }
            return traits_type::eof();
        }
        if (*typed != '\0') {
            histories_[question].emplace_back(typed.get());  // kept in memory for this run only
        }
        line_ = carriesBytes() ? carriedBytes(typed.get()) : std::string(typed.get());
        line_.push_back('\n');
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    // Up walks the lines typed at the same question: the paths at the path
    // question, not the answers typed between them.
    void recallHistoryOf(const std::string& question) {
        edit_.clearHistory();
        for (const std::string& line : histories_[question]) {
            edit_.addHistory(line.c_str());
        }
    }

    ConsoleOutput& output_;
    const LibeditLibrary& edit_;
    std::string line_;
    std::map<std::string, std::vector<std::string>> histories_;
};

// libedit takes each key for a character of the locale, and ends the
// program on one that the locale cannot write back: in the C locale, any
// byte past ASCII (a Russian path typed in a UTF-8 terminal). There the
// lines are read plainly, their bytes as they come.
bool keysAreCharacters() {
    return MB_CUR_MAX > 1 || std::btowc(0xE0) != WEOF;
}

}  // namespace

struct LineInput::Installed {
    Installed(ConsoleOutput& output, const LibeditLibrary& library)
        : edit(library), buffer(output, library), previous(std::cin.rdbuf(&buffer)) {
        // Before libedit starts (using_history starts it), which is when it
        // takes the key reader.
        *edit.getcFunction = readKey;
        *edit.attemptedCompletionFunction = completeFileName;
        edit.usingHistory();
        edit.addDefun("letterfreq-redraw", redrawLine, kRedrawKey);
    }
    ~Installed() {
        std::cin.rdbuf(previous);
        edit.clearHistory();
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    const LibeditLibrary& edit;
    EditedLineBuffer buffer;
    std::streambuf* const previous;
    const KeysHeardAlone signals;
};

LineInput::LineInput(ConsoleOutput& output) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !dumbTerminal() && keysAreCharacters()) {
        if (const LibeditLibrary* edit = libedit()) {
            installed_ = std::make_unique<Installed>(output, *edit);
        }
    }
}

LineInput::~LineInput() = default;
