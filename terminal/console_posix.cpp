#include <iconv.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// Converts between two encodings with iconv; nothing when either is
// unknown. A byte that cannot be converted becomes `replacement`, and the
// rest is converted still; with no replacement, nothing then.
std::optional<std::string> convert(std::string_view text, const char* from, const char* to,
                                   const char* replacement = nullptr) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string in(text);
    std::string converted;
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    std::array<char, 256> out{};
    while (inLeft > 0) {
        char* outPointer = out.data();
        std::size_t outLeft = out.size();
        const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
        converted.append(out.data(), outPointer);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            if (replacement == nullptr) {
                iconv_close(converter);
                return std::nullopt;
            }
            converted += replacement;  // EILSEQ, or EINVAL for a sequence cut off at the end
            ++inPointer;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return converted;
}

// The C and POSIX locales have no encoding beyond ASCII: bytes go as they are.
bool plainLocale() {
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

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
    std::setlocale(LC_CTYPE, "");
    if (plainLocale()) {
        return std::nullopt;
    }
    // The commonest locale needs no converter: loading iconv's took 0.3 ms
    // of a run.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return utf8ByteForms();
    }
    std::optional<ByteForms> forms = iconvByteForms(nl_langinfo(CODESET));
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
    std::setlocale(LC_MESSAGES, "");
}

struct ConsoleOutput::Installed {
    Installed(ByteForms byteForms, bool convertOutput)
        : forms(std::move(byteForms)),
          coutTarget(std::cout.rdbuf()),
          cerrTarget(std::cerr.rdbuf()),
          coutBuffer(*coutTarget, forms),
          cerrBuffer(*cerrTarget, forms) {
        if (convertOutput) {
            std::cout.rdbuf(&coutBuffer);
        }
        std::cerr.rdbuf(&cerrBuffer);
    }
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

ConsoleOutput::ConsoleOutput(bool convertOutput) {
    if (std::optional<ByteForms> forms = consoleByteForms()) {
        installed_ = std::make_unique<Installed>(std::move(*forms), convertOutput);
    } else if (isatty(STDOUT_FILENO) && convertOutput) {
        installed_ = std::make_unique<Installed>(sameForms(), true);  // for currentLine()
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

ConsoleOutput::~ConsoleOutput() = default;

void writeVerbatim(std::ostream& out, std::string_view text) {
    if (auto* converting = dynamic_cast<TranscodingBuffer*>(out.rdbuf())) {
        if (!converting->writeVerbatim(text)) {
            out.setstate(std::ios::badbit);
        }
        return;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool verbatimTakesUtf8() {
    return !plainLocale() && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::optional<BarGlyphs> barGlyphs() {
    if (plainLocale()) {
        return std::nullopt;
    }
    const BarGlyphs utf8 = {"▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};
    BarGlyphs glyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::optional<std::string> glyph = convert(utf8[i], "UTF-8", nl_langinfo(CODESET));
        if (!glyph) {
            return std::nullopt;
        }
        glyphs[i] = *glyph;
    }
    return glyphs;
}

struct ConsoleInput::Installed {
    Installed() : previous(std::cin.rdbuf(&buffer)) {}
    ~Installed() { std::cin.rdbuf(previous); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    DescriptorInputBuffer buffer{STDIN_FILENO};
    std::streambuf* const previous;
};

ConsoleInput::ConsoleInput() : installed_(std::make_unique<Installed>()) {}

ConsoleInput::~ConsoleInput() = default;

std::string utf8FromConsole(std::string_view text) {
    if (plainLocale()) {
        return std::string(text);  // most likely UTF-8 already; JSON mends what is not
    }
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0) {
        return std::string(text);
    }
    return convert(text, codeset, "UTF-8", "\xEF\xBF\xBD").value_or(std::string(text));
}
