#include <windows.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include "console.h"

namespace {

constexpr UINT kWindows1251 = 1251;

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// Writes Windows-1251 text to a console as UTF-16, so that it shows as
// Russian whatever the console's code page; the runtime would write the
// bytes unchanged, which a console in code page 866 shows as garbage.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {
        setp(pending_.data(), pending_.data() + pending_.size());
    }
    ~ConsoleBuffer() override { sync(); }

  protected:
    int_type overflow(int_type c) override {
        if (!writeOut()) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override { return writeOut() ? 0 : -1; }

  private:
    bool writeOut() {
        const int size = static_cast<int>(pptr() - pbase());
        setp(pending_.data(), pending_.data() + pending_.size());
        if (size == 0) {
            return true;
        }
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        const int converted =
            MultiByteToWideChar(kWindows1251, 0, pending_.data(), size, wide.data(), size);
        DWORD written = 0;
        return converted > 0 && WriteConsoleW(console_, wide.data(), static_cast<DWORD>(converted),
                                              &written, nullptr) != 0;
    }

    HANDLE console_;
    std::array<char, 4096> pending_{};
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
std::string ConsoleOutput::currentLine() const { return {}; }

void ConsoleOutput::lineRead() {}
