#include "transcoding_buffer.h"

#include "utf8.h"
#include "utf8_transcoder.h"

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
        currentLine_.assign(text.substr(lineEnd + 1));
    }
    const auto size = static_cast<std::streamsize>(text.size());
    return target_.sputn(text.data(), size) == size;
}

bool TranscodingBuffer::writeVerbatim(std::string_view text) {
    return OutputBuffer::sync() == 0 && writeConverted(text);
}

int TranscodingBuffer::sync() {
    return OutputBuffer::sync() == 0 && target_.pubsync() == 0 ? 0 : -1;
}
