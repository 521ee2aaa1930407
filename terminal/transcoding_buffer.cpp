/*
 * Turns collected Windows-1251 bytes into another encoding by looking each one up in a table of
 * 256 strings, filled by iconv or from the program's own table. A flush goes through writeOut,
 * which converts, to writeConverted, which remembers the unfinished last line and writes to the
 * target. Verbatim text joins at writeConverted, once the pending text is out.
 */
#include "transcoding_buffer.h"

#include <iconv.h>

#include "utf8.h"
#include "utf8_transcoder.h"

std::optional<ByteForms> iconvByteForms(const char* codeset) {
    iconv_t converter = iconv_open(codeset, "CP1251");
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
        // Back to the initial state, so that a byte that failed leaves nothing behind for the next
        // one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                               static_cast<std::size_t>(-1);
        forms[byte] = converted ? std::string(out, outPointer) : std::string("?");
    }
    iconv_close(converter);
    return forms;
}

ByteForms utf8ByteForms() {
    ByteForms forms;
    for (unsigned byte = 0; byte < forms.size(); ++byte) {
        const char32_t codePoint = codePointOf(Encoding::cp1251, static_cast<unsigned char>(byte));
        if (codePoint == kReplacementCharacter) {
            forms[byte] = "?";
        } else {
            appendUtf8(forms[byte], codePoint);
        }
    }
    return forms;
}

TranscodingBuffer::TranscodingBuffer(std::streambuf& target, const ByteForms& forms)
    : target_(target), forms_(forms) {}

TranscodingBuffer::~TranscodingBuffer() {
    // Needed here: in the base's destructor this class's writeOut could no longer be reached.
    sync();
}

bool TranscodingBuffer::writeOut(std::string_view text) {
    converted_.clear();
    for (const char c : text) {
        converted_ += forms_[static_cast<unsigned char>(c)];
    }
    return writeConverted(converted_);
}

bool TranscodingBuffer::writeConverted(std::string_view text) {
    const std::size_t lineEnd = text.rfind('\n');
    if (lineEnd == std::string_view::npos) {
        currentLine_ += text;
    } else {
        // Only what follows the last line end is kept: "a\nb" leaves "b", and a text that ends its
        // line leaves nothing.
        currentLine_.assign(text.substr(lineEnd + 1));
    }
    const auto size = static_cast<std::streamsize>(text.size());
    return target_.sputn(text.data(), size) == size;
}

bool TranscodingBuffer::writeVerbatim(std::string_view text) {
    // The base's sync, not this class's: the collected text must go first, but the target need not
    // be flushed.
    return OutputBuffer::sync() == 0 && writeConverted(text);
}

int TranscodingBuffer::sync() {
    return OutputBuffer::sync() == 0 && target_.pubsync() == 0 ? 0 : -1;
}
