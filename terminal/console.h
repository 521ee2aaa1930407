// The console's streams: what a Windows console program gets from its
// runtime for its texts, and their stand-ins elsewhere (console_window.h
// has the window they are shown in).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Asks the runtime for the Russian locale, code page Windows-1251; the
// system's messages then come in the user's language.
void setRussianLocale();

// While it lives, the Windows-1251 texts written to std::cout and std::cerr
// reach the console in the console's own encoding.
class ConsoleOutput {
  public:
    // `convertOutput` false leaves std::cout's bytes as they are (CSV and
    // JSON are UTF-8 whatever the console's encoding); a Windows console,
    // which is sent characters, not bytes, is sent them as UTF-8's.
    explicit ConsoleOutput(bool convertOutput = true);
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // The part of the current line of standard output written so far, in
    // the console's encoding (empty where nobody asks for it).
    std::string currentLine() const;
    // The user has ended the line by typing.
    void lineRead();

  private:
    struct Installed;
    std::unique_ptr<Installed> installed_;
};

// Writes text that is in the console's encoding already (a file name as it
// was given, the system's reason for a failure, a bar of block characters)
// past the conversion of the program's own Windows-1251 texts. On Windows
// such text is UTF-8.
void writeVerbatim(std::ostream& out, std::string_view text);
// Whether writeVerbatim to standard output takes UTF-8 and keeps every
// character of it: where the locale's encoding is UTF-8, and on a Windows
// console (redirected, Windows turns it into Windows-1251 with its own
// best fits, unlike the program's '?').
bool verbatimTakesUtf8();

// The bar characters in the console's encoding: the eighths ▏ ▎ ▍ ▌ ▋ ▊ ▉
// and the full block █; nothing where the encoding lacks them.
using BarGlyphs = std::array<std::string, 8>;
std::optional<BarGlyphs> barGlyphs();

// While it lives, std::cin reads standard input through a buffer that tells
// a failed read from the end of the input (where the console's own reading
// cannot), and a Windows console's typed text arrives as Windows-1251.
class ConsoleInput {
  public:
    ConsoleInput();
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

  private:
    struct Installed;
    std::unique_ptr<Installed> installed_;
};

// Text in the console's encoding, in UTF-8: for CSV and JSON.
std::string utf8FromConsole(std::string_view text);
