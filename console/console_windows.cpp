#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "console.h"
#include "output_buffer.h"

namespace {

constexpr UINT kWindows1251 = 1251;

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// Writes Windows-1251 text to a console as UTF-16, so that it shows as
// Russian whatever the console's code page; the runtime would write the
// bytes unchanged, which a console in code page 866 shows as garbage.
class ConsoleBuffer : public OutputBuffer {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { sync(); }

  protected:
    bool writeOut(std::string_view text) override {
        const int size = static_cast<int>(text.size());
        std::wstring wide(text.size(), L'\0');
        const int converted =
            MultiByteToWideChar(kWindows1251, 0, text.data(), size, wide.data(), size);
        DWORD written = 0;
        return converted > 0 && WriteConsoleW(console_, wide.data(), static_cast<DWORD>(converted),
                                              &written, nullptr) != 0;
    }

  private:
    HANDLE console_;
};

}  // namespace

void setRussianLocale() {
    std::setlocale(LC_ALL, "RUS");
}

void clearScreen(std::ostream& out) {
    // Only a console has a window to clear; redirected, "cls" would write a
    // form feed into the output.
    if (isConsole(STD_OUTPUT_HANDLE)) {
        out.flush();
        std::system("cls");
    }
}

struct ConsoleOutput::Installed {
    Installed() {
        std::cout.flush();
        std::cerr.flush();
        if (isConsole(STD_OUTPUT_HANDLE)) {
            coutBuffer.emplace(GetStdHandle(STD_OUTPUT_HANDLE));
            coutTarget = std::cout.rdbuf(&*coutBuffer);
        }
        if (isConsole(STD_ERROR_HANDLE)) {
            cerrBuffer.emplace(GetStdHandle(STD_ERROR_HANDLE));
            cerrTarget = std::cerr.rdbuf(&*cerrBuffer);
        }
    }
    ~Installed() {
        std::cout.flush();
        std::cerr.flush();
        if (coutTarget != nullptr) {
            std::cout.rdbuf(coutTarget);
        }
        if (cerrTarget != nullptr) {
            std::cerr.rdbuf(cerrTarget);
        }
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    std::optional<ConsoleBuffer> coutBuffer;
    std::optional<ConsoleBuffer> cerrBuffer;
    std::streambuf* coutTarget = nullptr;
    std::streambuf* cerrTarget = nullptr;
};

ConsoleOutput::ConsoleOutput() : installed_(std::make_unique<Installed>()) {}

ConsoleOutput::~ConsoleOutput() = default;

// A Windows console edits its own lines: nobody asks for the question again.
std::string ConsoleOutput::currentLine() const {
    return {};
}

void ConsoleOutput::lineRead() {}

// The console's own reading stays: it edits lines and converts what is typed.
struct ConsoleInput::Installed {};

ConsoleInput::ConsoleInput() = default;

ConsoleInput::~ConsoleInput() = default;

long readWaiting(int descriptor, std::span<char> into) {
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(into.size(), INT_MAX));
    const int got = _read(descriptor, into.data(), wanted);
    return got >= 0 ? got : -errno;
}

// "~" means nothing to a Windows console, and nothing here completes it.
std::string homeDirectory() {
    return {};
}
