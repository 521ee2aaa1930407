#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "console_window.h"
#include "windows_console.h"

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

void clearScreen(std::ostream& out) {
    // Only a console has a window to clear; redirected, "cls" would write a
    // form feed into the output.
    if (isConsole(STD_OUTPUT_HANDLE)) {
        out.flush();
        std::system("cls");
    }
}

namespace {

// One column fewer than the window has: a console goes to the next row as
// soon as its last column is written (a terminal waits for the next
// character), so a line that fills the row would leave an empty one.
std::optional<std::size_t> columnsOf(DWORD stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(stream), &info) == 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::max(info.srWindow.Right - info.srWindow.Left, 1));
}

}  // namespace

std::optional<std::size_t> terminalColumns() {
    return columnsOf(STD_OUTPUT_HANDLE);
}

std::optional<std::size_t> errorTerminalColumns() {
    return columnsOf(STD_ERROR_HANDLE);
}

// A Windows console draws what it is sent; TERM names no terminal there.
bool dumbTerminal() {
    return false;
}

bool standardErrorIsTerminal() {
    return isConsole(STD_ERROR_HANDLE);
}

bool standardInputIsTerminal() {
    return isConsole(STD_INPUT_HANDLE);
}

bool consoleClosesOnExit() {
    if (!isConsole(STD_INPUT_HANDLE) || !isConsole(STD_OUTPUT_HANDLE)) {
        return false;
    }
    // A shell that started the program shares its console, and is listed.
    std::array<DWORD, 2> processes{};
    return GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) == 1;
}

void waitForKey() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record{};
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
            return;
        }
    }
}
