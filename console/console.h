// The console's platform layer: what a Windows console program gets from its
// runtime, and its stand-ins elsewhere.
#pragma once

#include <memory>
#include <ostream>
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
