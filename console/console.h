// The console's platform layer: what a Windows console program gets from its
// runtime, and its stand-ins elsewhere.
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>

// Asks the runtime for the Russian locale, code page Windows-1251.
void setRussianLocale();

// Clears the console window and puts the cursor at the top. Nothing when
// standard output is not a console, so that redirected output keeps only
// the dialogue's texts.
void clearScreen(std::ostream& out);

// While it lives, the Windows-1251 texts written to std::cout and std::cerr
// reach the console in the console's own encoding.
class ConsoleOutput {
  public:
    ConsoleOutput();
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

// While it lives, std::cin reads standard input through a buffer that tells
// a failed read from the end of the input (where the console's own reading
// cannot).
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

// Reads what the descriptor has, waiting where it is non-blocking and has
// nothing yet: the number of bytes, 0 at its end, or minus the system's
// error number.
long readWaiting(int descriptor, std::span<char> into);

// The user's home directory, for a typed path that begins with "~/"; empty
// where there is none.
std::string homeDirectory();
