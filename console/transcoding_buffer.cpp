#include "transcoding_buffer.h"

TranscodingBuffer::TranscodingBuffer(std::streambuf& target, const ByteForms& forms)
    : target_(target), forms_(forms) {
    setp(pending_.data(), pending_.data() + pending_.size());
}

TranscodingBuffer::~TranscodingBuffer() {
    sync();
}

bool TranscodingBuffer::writeOut() {
    converted_.clear();
    for (const char* c = pbase(); c != pptr(); ++c) {
        converted_ += forms_[static_cast<unsigned char>(*c)];
    }
    setp(pending_.data(), pending_.data() + pending_.size());
    const std::size_t lineEnd = converted_.rfind('\n');
    if (lineEnd == std::string::npos) {
        currentLine_ += converted_;
    } else {
        currentLine_.assign(converted_, lineEnd + 1);
    }
    const auto size = static_cast<std::streamsize>(converted_.size());
    return target_.sputn(converted_.data(), size) == size;
}

TranscodingBuffer::int_type TranscodingBuffer::overflow(int_type c) {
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

int TranscodingBuffer::sync() {
    const bool written = writeOut();
    return written && target_.pubsync() == 0 ? 0 : -1;
}
