#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console_window.h"

namespace {

constexpr std::string_view kClearScreenAndHome = "\x1b[H\x1b[2J\x1b[3J";

std::optional<std::size_t> columnsOf(int descriptor) {
    winsize size{};
    if (isatty(descriptor) && ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return std::nullopt;
}

}  // namespace

void clearScreen(std::ostream& out) {
    // A dumb terminal (an Emacs shell buffer, a serial console) shows the
    // escapes as text: clearing it is printing nothing.
    if (isatty(STDOUT_FILENO) && !dumbTerminal()) {
        // Straight to the terminal: the sequence is no text of the line.
        out.flush();
        [[maybe_unused]] const ssize_t written =
            write(STDOUT_FILENO, kClearScreenAndHome.data(), kClearScreenAndHome.size());
    }
}

bool dumbTerminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "dumb") == 0;
}

std::optional<std::size_t> terminalColumns() {
    return columnsOf(STDOUT_FILENO);
}

std::optional<std::size_t> errorTerminalColumns() {
    return columnsOf(STDERR_FILENO);
}

bool consoleClosesOnExit() {
    return false;  // a terminal belongs to its shell
}

void waitForKey() {}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}
