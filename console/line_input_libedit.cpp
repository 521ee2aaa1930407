#include <editline/readline.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

#include "line_input.h"

namespace {

// Reads whole lines from libedit and hands them out character by character,
// each with its line end, as the terminal would have.
class EditedLineBuffer : public std::streambuf {
  public:
    explicit EditedLineBuffer(ConsoleOutput& output) : output_(output) {}

  protected:
    int_type underflow() override {
        if (gptr() != egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // The question is on the screen already; libedit writes it again from
        // the line's start, so that it knows where the typing begins.
        const std::string question = output_.currentLine();
        std::fputs("\r", stdout);
        const std::unique_ptr<char, decltype(&std::free)> typed(readline(question.c_str()),
                                                                &std::free);
        output_.lineRead();
        if (!typed) {
            return traits_type::eof();  // Ctrl-D
        }
        line_ = typed.get();
        if (!line_.empty()) {
            add_history(typed.get());  // kept in memory for this run only
        }
        line_.push_back('\n');
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    ConsoleOutput& output_;
    std::string line_;
};

}  // namespace

struct LineInput::Installed {
    explicit Installed(ConsoleOutput& output) : buffer(output), previous(std::cin.rdbuf(&buffer)) {
        using_history();
    }
    ~Installed() {
        std::cin.rdbuf(previous);
        clear_history();
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    EditedLineBuffer buffer;
    std::streambuf* const previous;
};

LineInput::LineInput(ConsoleOutput& output) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        installed_ = std::make_unique<Installed>(output);
    }
}

LineInput::~LineInput() = default;
