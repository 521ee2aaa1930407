#include "transcoding_buffer.h"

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
