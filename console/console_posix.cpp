/*
 * Puts converting buffers under the standard streams on POSIX systems, so that Windows-1251 text
 * comes out in the encoding of the user's locale. A table with the output form of each of the 256
 * bytes is made once with iconv, and ConsoleOutput hangs buffers using it under std::cout and
 * std::cerr until it is destroyed. ConsoleInput does the like for std::cin with a buffer over the
 * descriptor. Both give the streams their former buffers back, so they must be destroyed while
 * those still exist.
 */
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "console.h"
#include "input_buffer.h"
#include "transcoding_buffer.h"

namespace {

// Cursor to the top left, then erase the screen, then the scrollback.
constexpr std::string_view kClearScreenAndHome = "\x1b[H\x1b[2J\x1b[3J";

// The table that changes nothing: each byte's form is that byte.
ByteForms sameForms() {
    ByteForms forms;
    for (unsigned byte = 0; byte < forms.size(); ++byte) {
        forms[byte] = std::string(1, static_cast<char>(byte));
    }
    return forms;
}

// Each Windows-1251 byte's form in the encoding of the user's locale;
// nothing when the bytes should go out as they are: the C and POSIX
// locales, a Windows-1251 locale, or a codeset iconv does not know.
std::optional<ByteForms> consoleByteForms() {
    // LC_CTYPE stays the user's: the line editor needs it for multibyte input.
    const char* locale = std::setlocale(LC_CTYPE, "");
    // setlocale returns null when the locale named by the environment is not available.
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
        return std::nullopt;
    }
    iconv_t converter = iconv_open(nl_langinfo(CODESET), "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    ByteForms forms;
    for (unsigned byte = 0; byte < forms.size(); ++byte) {
        char in = static_cast<char>(byte);
        char out[8];
        char* inPointer = &in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Returns the converter to its initial state, so that a byte that failed leaves nothing
        // behind for the next.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                               static_cast<std::size_t>(-1);
        // iconv has moved outPointer past the last byte written, so the form is what lies between:
        // in a UTF-8 locale 0xCF becomes the two bytes 0xD0 0x9F. A byte that cannot be converted
        // shows as a question mark.
        forms[byte] = converted ? std::string(out, outPointer) : std::string("?");
    }
    iconv_close(converter);
    if (forms == sameForms()) {
        return std::nullopt;
    }
    return forms;
}

}  // namespace

void setRussianLocale() {
    // There is no "RUS" locale here; the call stays for what it does on
    // Windows, and ConsoleOutput does the rest.
    std::setlocale(LC_ALL, "RUS");
}

void clearScreen(std::ostream& out) {
    if (isatty(STDOUT_FILENO)) {
        // Straight to the terminal: the sequence is no text of the line.
        out.flush();
        // A failed or short write is not reported; the screen merely stays uncleared.
        [[maybe_unused]] const ssize_t written =
            write(STDOUT_FILENO, kClearScreenAndHome.data(), kClearScreenAndHome.size());
    }
}

// Members are built in the order of their declaration: the table and the old buffers must come
// before the two new buffers made from them.
struct ConsoleOutput::Installed {
    explicit Installed(ByteForms byteForms)
        : forms(std::move(byteForms)),
          coutTarget(std::cout.rdbuf()),
          cerrTarget(std::cerr.rdbuf()),
          coutBuffer(*coutTarget, forms),
          cerrBuffer(*cerrTarget, forms) {
        std::cout.rdbuf(&coutBuffer);
        std::cerr.rdbuf(&cerrBuffer);
    }
    // The flush comes first, while the converting buffers are still in place, so that pending text
    // passes through them. The streams outlive this object and would otherwise point at destroyed
    // buffers.
    ~Installed() {
        std::cout.flush();
        std::cerr.flush();
        std::cout.rdbuf(coutTarget);
        std::cerr.rdbuf(cerrTarget);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    const ByteForms forms;
    std::streambuf* const coutTarget;
    std::streambuf* const cerrTarget;
    TranscodingBuffer coutBuffer;
    TranscodingBuffer cerrBuffer;
};

ConsoleOutput::ConsoleOutput() {
    // With neither a table nor a terminal nothing is installed, and the methods below must allow
    // for a null pointer.
    if (std::optional<ByteForms> forms = consoleByteForms()) {
        installed_ = std::make_unique<Installed>(std::move(*forms));
    } else if (isatty(STDOUT_FILENO)) {
        installed_ = std::make_unique<Installed>(sameForms());  // for currentLine()
    }
}

std::string ConsoleOutput::currentLine() const {
    return installed_ ? installed_->coutBuffer.currentLine() : std::string();
}

void ConsoleOutput::lineRead() {
    if (installed_) {
        installed_->coutBuffer.forgetLine();
    }
}

// Defaulted here and not in the header, because unique_ptr can delete Installed only where the
// type is complete.
ConsoleOutput::~ConsoleOutput() = default;

struct ConsoleInput::Installed {
    // `buffer` is declared before `previous`, so it already exists when std::cin is given its
    // address.
    Installed() : previous(std::cin.rdbuf(&buffer)) {}
    ~Installed() { std::cin.rdbuf(previous); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    DescriptorInputBuffer buffer{STDIN_FILENO};
    std::streambuf* const previous;
};

ConsoleInput::ConsoleInput() : installed_(std::make_unique<Installed>()) {}

ConsoleInput::~ConsoleInput() = default;

long readWaiting(int descriptor, std::span<char> into) {
    for (;;) {
        const ssize_t got = read(descriptor, into.data(), into.size());
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Waits without a time limit. The result of poll is not looked at, since the next read
            // tells what happened; a read interrupted by a signal is simply tried again.
            pollfd readable{descriptor, POLLIN, 0};
            poll(&readable, 1, -1);
        } else if (errno != EINTR) {
            return -errno;
        }
    }
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}
