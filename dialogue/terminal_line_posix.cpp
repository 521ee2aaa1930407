#include "terminal_line.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string_view>

namespace {

std::size_t terminalWidth() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return 80;
    }
    return size.ws_col;
}

}  // namespace

std::size_t displayColumns(std::string_view text) {
    std::size_t columns = 0;
    std::mbstate_t state{};
    while (!text.empty()) {
        wchar_t wide = 0;
        std::size_t length = std::mbrtowc(&wide, text.data(), text.size(), &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            state = std::mbstate_t{};
            length = 1;
            wide = L'?';
        }
        const int width = wcwidth(wide);
        columns += width > 0 ? static_cast<std::size_t>(width) : 0;
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return columns;
}

// Asked for every key and every name; the locale is set once, at the
// start, before the line editor is.
bool carriesBytes() {
    static const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    return utf8;
}

// Puts the cursor at the start of a line whose first `columns` columns it
// stands after, and clears the screen from there. A line wider than the
// terminal takes several rows (a terminal that rewraps its lines on a
// resize keeps them so), and the cursor stays on the last of them even when
// the line ends at the edge.
void returnToLineStart(std::size_t columns) {
    const std::size_t width = terminalWidth();
    const std::size_t rowsAbove = columns == 0 ? 0 : (columns - 1) / width;
    std::fputs("\r", stdout);
    if (rowsAbove > 0) {
        std::fprintf(stdout, "\x1b[%zuA", rowsAbove);
    }
    std::fputs("\x1b[J", stdout);
    std::fflush(stdout);
}
