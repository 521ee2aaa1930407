/*
 * Converts each byte through a 256-entry table and passes the result to the target buffer,
 * remembering the converted text since the last newline as the current line.
 */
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
    // Only text after the last newline counts: "ab\ncd" leaves "cd", and "ef" then extends it.
    const std::size_t lineEnd = converted_.rfind('\n');
    if (lineEnd == std::string::npos) {
        currentLine_ += converted_;
    } else {
        currentLine_.assign(converted_, lineEnd + 1);
    }
    const auto size = static_cast<std::streamsize>(converted_.size());
    return target_.sputn(converted_.data(), size) == size;
}

int TranscodingBuffer::sync() {
    return OutputBuffer::sync() == 0 && target_.pubsync() == 0 ? 0 : -1;
}
