#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "console.h"
#include "input_buffer.h"
#include "input_error.h"
#include "output_buffer.h"
#include "utf8.h"
#include "windows_console.h"
#include "windows_text.h"

namespace {

// Writes Windows-1251 text (or UTF-8: CSV and JSON) to a console as
// UTF-16, so that it shows as Russian whatever the console's code page; the
// runtime would write the bytes unchanged, which a console in code page 866
// shows as garbage.
class ConsoleBuffer : public OutputBuffer {
  public:
    ConsoleBuffer(HANDLE console, bool utf8Text) : console_(console), utf8Text_(utf8Text) {}
    ~ConsoleBuffer() override {
        sync();
        std::wstring cut;
        utf8_.finish([&](char32_t c) { appendUtf16(cut, c); });
        writeWide(cut);
    }

    // UTF-8 text (a file name, a bar), after what has collected.
    bool writeVerbatim(std::string_view utf8) {
        return OutputBuffer::sync() == 0 && writeWide(wideFrom(CP_UTF8, utf8));
    }

  protected:
    bool writeOut(std::string_view text) override {
        if (!utf8Text_) {
            return writeWide(wideFrom(kWindows1251, text));
        }
        // A character cut between two pieces is finished in the next.
        std::wstring wide;
        utf8_.feed(text, [&](char32_t c) { appendUtf16(wide, c); });
        return writeWide(wide);
    }

  private:
    static void appendUtf16(std::wstring& wide, char32_t c) {
        if (c < 0x10000) {
            wide.push_back(static_cast<wchar_t>(c));
        } else {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }

    bool writeWide(const std::wstring& wide) {
        DWORD written = 0;
        return wide.empty() || WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()),
                                             &written, nullptr) != 0;
    }

    HANDLE console_;
    bool utf8Text_;
    Utf8Decoder utf8_;
};

// What is typed at a console, as Windows-1251 text: the console hands it
// over as UTF-16, whatever its input code page, so a Cyrillic file name
// arrives as the dialogue and the file system know it.
class TypedInputBuffer : public std::streambuf {
  public:
    explicit TypedInputBuffer(HANDLE console) : console_(console) {}

  protected:
    int_type underflow() override {
        if (gptr() != egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        std::array<wchar_t, 1024> wide{};
        DWORD got = 0;
        if (ReadConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &got, nullptr) ==
            0) {
            // Ctrl-C or Ctrl-Break aborts the read: the end, as the process ends.
            if (GetLastError() == ERROR_OPERATION_ABORTED) {
                return traits_type::eof();
            }
            throw InputError{EIO};
        }
        if (got == 0 || wide[0] == L'\x1A') {
            return traits_type::eof();  // Ctrl-Z, as the runtime's text mode has it
        }
        // A path typed with a character that Windows-1251 lacks opens no file.
        line_ = narrowFrom(kWindows1251, std::wstring_view(wide.data(), got), false);
        if (line_.empty()) {
            return traits_type::eof();
        }
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    HANDLE console_;
    std::string line_;
};

}  // namespace

void setRussianLocale() {
    std::setlocale(LC_ALL, "RUS");
}

struct ConsoleOutput::Installed {
    explicit Installed(bool convertOutput) {
        std::cout.flush();
        std::cerr.flush();
        if (isConsole(STD_OUTPUT_HANDLE)) {
            coutBuffer.emplace(GetStdHandle(STD_OUTPUT_HANDLE), !convertOutput);
            coutTarget = std::cout.rdbuf(&*coutBuffer);
        }
        if (isConsole(STD_ERROR_HANDLE)) {
            cerrBuffer.emplace(GetStdHandle(STD_ERROR_HANDLE), false);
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

ConsoleOutput::ConsoleOutput(bool convertOutput)
    : installed_(std::make_unique<Installed>(convertOutput)) {
    if (!convertOutput) {
        std::cout.flush();
        _setmode(1, _O_BINARY);  // CSV and JSON keep their own line ends
    }
}

ConsoleOutput::~ConsoleOutput() = default;

// A Windows console edits its own lines: nobody asks for the question again.
std::string ConsoleOutput::currentLine() const {
    return {};
}

void ConsoleOutput::lineRead() {}

void writeVerbatim(std::ostream& out, std::string_view text) {
    if (auto* console = dynamic_cast<ConsoleBuffer*>(out.rdbuf())) {
        if (!console->writeVerbatim(text)) {
            out.setstate(std::ios::badbit);
        }
        return;
    }
    // Redirected output is Windows-1251, like the program's own texts.
    out << narrowFrom(kWindows1251, wideFrom(CP_UTF8, text));
}

bool verbatimTakesUtf8() {
    return isConsole(STD_OUTPUT_HANDLE);
}

std::optional<BarGlyphs> barGlyphs() {
    if (!isConsole(STD_OUTPUT_HANDLE)) {
        return std::nullopt;
    }
    return BarGlyphs{"▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};
}

namespace {

// Typed input through the console's own reading; redirected input keeps the
// runtime's reading, text mode and all, through a buffer that tells its
// failure from its end.
std::unique_ptr<std::streambuf> standardInputBuffer() {
    if (isConsole(STD_INPUT_HANDLE)) {
        return std::make_unique<TypedInputBuffer>(GetStdHandle(STD_INPUT_HANDLE));
    }
    return std::make_unique<DescriptorInputBuffer>(0);
}

}  // namespace

struct ConsoleInput::Installed {
    Installed() : buffer(standardInputBuffer()), previous(std::cin.rdbuf(buffer.get())) {}
    ~Installed() { std::cin.rdbuf(previous); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    std::unique_ptr<std::streambuf> buffer;
    std::streambuf* const previous;
};

ConsoleInput::ConsoleInput() : installed_(std::make_unique<Installed>()) {}

ConsoleInput::~ConsoleInput() = default;

std::string utf8FromConsole(std::string_view text) {
    return std::string(text);
}
