#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "carried_bytes.h"
#include "file_name_completion.h"
#include "input_error.h"
#include "libedit_library.h"
#include "line_input.h"
#include "terminal_line.h"

namespace {

// Set by the SIGWINCH and SIGCONT handlers (a resize, or a return from
// Ctrl-Z, after which the shell has written on the screen): a signal
// handler has nowhere else to say it.
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

void noteResize(int) {
    resized = 1;
}

void noteContinue(int) {
    continued = 1;
}

// The signals' mask while a key is awaited, the only time that the two are
// let in: anywhere else they would interrupt a write of the table, which
// stdio then takes for a failure of standard output.
sigset_t keyWaitMask;

// Which of the two the redraw that the key reader asks for follows.
bool redrawAfterContinue = false;

// The error of the key reader's last read, 0 for none: libedit hands a
// failed read on as the end of the input, and the line buffer tells the two
// apart by it. Only the one thread of the dialogue reads keys.
int keyReadError = 0;

// A key that the keyboard does not send (Ctrl-\ raises SIGQUIT instead):
// the key reader hands it to libedit after a resize or a return from
// Ctrl-Z, so that the redraw runs as a command, with libedit's line and
// cursor known.
constexpr int kRedrawKey = 0x1C;

// After a resize libedit takes the cursor to be at the start of the
// question; put it there and have the question and the line drawn anew.
// After Ctrl-Z the shell has left the cursor at the start of a line of its
// own, below what it wrote.
int redrawLine(int, int) {
    const LibeditLibrary& edit = *libedit();  // loaded: libedit calls this
    const std::string_view question = *edit.prompt != nullptr ? *edit.prompt : "";
    const std::string_view typed(*edit.lineBuffer != nullptr ? *edit.lineBuffer : "",
                                 static_cast<std::size_t>(std::max(*edit.point, 0)));
    returnToLineStart(std::exchange(redrawAfterContinue, false)
                          ? 0
                          : displayColumns(question) + displayColumns(typed));
    edit.resizeTerminal();
    edit.forcedUpdateDisplay();
    return 0;
}

// The bytes read and not yet handed to libedit: a character begun, or what
// followed a byte that began none. Only the dialogue's thread reads keys.
std::string unread;

// The next typed character in `unread`, decoded in the user's locale; a
// byte that begins none as itself, or as its carrier in UTF-8, where
// libedit would write it back as another character. Nothing while the
// character is cut short.
std::optional<int> keyOfUnread() {
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, unread.data(), unread.size(), &state);
    if (length == static_cast<std::size_t>(-2)) {
        return std::nullopt;
    }
    // A carrier typed is carried byte by byte, so that it comes back itself.
    if (length == static_cast<std::size_t>(-1) ||
        (carriesBytes() && isCarrier(static_cast<char32_t>(wide)))) {
        const auto byte = static_cast<unsigned char>(unread.front());
        unread.erase(0, 1);
        return carriesBytes() ? static_cast<int>(carrierOf(byte)) : int{byte};
    }
    unread.erase(0, std::max<std::size_t>(length, 1));  // a NUL is 0 bytes long to mbrtowc
    return static_cast<int>(wide);
}

// One typed character for libedit (which takes what this returns as a
// whole character), with a resize handled between keys.
int readKey(FILE*) {
    for (;;) {
        if (resized != 0 || continued != 0) {
            redrawAfterContinue = continued != 0;
            resized = 0;
            continued = 0;
            return kRedrawKey;
        }
        if (!unread.empty()) {
            if (const auto key = keyOfUnread()) {
                return *key;
            }
        }
        fd_set typed;
        FD_ZERO(&typed);
        FD_SET(STDIN_FILENO, &typed);
        if (pselect(STDIN_FILENO + 1, &typed, nullptr, nullptr, nullptr, &keyWaitMask) < 0) {
            if (errno == EINTR) {
                continue;
            }
            keyReadError = errno;
            return EOF;
        }
        char byte = 0;
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            keyReadError = got < 0 ? errno : 0;
            unread.clear();
            return EOF;
        }
        if (got > 0) {
            unread.push_back(byte);
        }
    }
}

// A return from Ctrl-Z that came while the program wrote (held back until a
// key is awaited): the question is written after it, below what the shell
// wrote, so it is taken here and nothing is drawn again.
void forgetReturnWhileWriting() {
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1) {
        sigset_t returned;
        sigemptyset(&returned);
        sigaddset(&returned, SIGCONT);
        int taken = 0;
        sigwait(&returned, &taken);
    }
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
            errno = 0;
            if (keyReadError == 0 && !isatty(STDIN_FILENO) && errno == EIO) {
                keyReadError = EIO;
            }
            if (keyReadError != 0) {
                throw InputError{std::exchange(keyReadError, 0)};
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
        // Held back but while a key is awaited (the threads that count
        // inherit the mask, and hold them back too).
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGWINCH);
        sigaddset(&held, SIGCONT);
        pthread_sigmask(SIG_BLOCK, &held, &previousMask);
        keyWaitMask = previousMask;
        sigdelset(&keyWaitMask, SIGWINCH);
        sigdelset(&keyWaitMask, SIGCONT);
        struct sigaction resize {};
        resize.sa_handler = noteResize;  // no SA_RESTART: the wait returns to see it
        sigemptyset(&resize.sa_mask);
        sigaction(SIGWINCH, &resize, &previousResize);
        struct sigaction resume = resize;
        resume.sa_handler = noteContinue;
        sigaction(SIGCONT, &resume, &previousContinue);
    }
    ~Installed() {
        sigaction(SIGCONT, &previousContinue, nullptr);
        sigaction(SIGWINCH, &previousResize, nullptr);
        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        std::cin.rdbuf(previous);
        edit.clearHistory();
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    const LibeditLibrary& edit;
    EditedLineBuffer buffer;
    std::streambuf* const previous;
    struct sigaction previousResize {};
    struct sigaction previousContinue {};
    sigset_t previousMask{};
};

LineInput::LineInput(ConsoleOutput& output) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !dumbTerminal() && keysAreCharacters()) {
        if (const LibeditLibrary* edit = libedit()) {
            installed_ = std::make_unique<Installed>(output, *edit);
        }
    }
}

LineInput::~LineInput() = default;
