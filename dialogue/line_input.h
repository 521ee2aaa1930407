// Line editing for the typed answers, where the console does not give it.
#pragma once

#include <memory>

#include "console.h"

// While it lives, and when standard input and output are a terminal,
// std::cin reads edited lines: the arrows, Home, End, Backspace and Delete
// edit, Up and Down walk the lines typed in this run, Tab completes file
// names. Each line then feeds the same reads as typed input would.
class LineInput {
  public:
    explicit LineInput(ConsoleOutput& output);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

  private:
    struct Installed;
    std::unique_ptr<Installed> installed_;
};
