// The console's window, or the terminal's screen, that the streams of
// console.h are shown in: clearing it, its width, whether it is one at all,
// and whether it closes with the program.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

// Clears the console window and puts the cursor at the top. Nothing when
// standard output is not a console, so that redirected output keeps only
// the dialogue's texts.
void clearScreen(std::ostream& out);

// The width of the terminal that standard output (or standard error) is,
// in the columns that a line may fill; nothing when it is no terminal.
std::optional<std::size_t> terminalColumns();
std::optional<std::size_t> errorTerminalColumns();

bool standardErrorIsTerminal();
// Where the user types what - reads, a progress line would be drawn over it.
bool standardInputIsTerminal();

// Whether the console window is this program's alone, and closes when it
// exits: Windows opened it for the program (a file dropped on it in
// Explorer, a double click). Never when it is shared with a shell, nor
// where standard input or output is no console, nor on POSIX.
bool consoleClosesOnExit();
// Waits until a key is pressed on the console.
void waitForKey();

// TERM=dumb: a terminal that shows escapes as text and cannot redraw a
// line (an Emacs shell buffer, a serial console).
bool dumbTerminal();
