#include <io.h>

#include <cerrno>

#include "input_buffer.h"

// The runtime's own reads: a descriptor in text mode (standard input's,
// unless someone changed it) keeps its CR LF as LF and ends at a Ctrl-Z.
DescriptorInputBuffer::int_type DescriptorInputBuffer::underflow() {
    if (gptr() != egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const int got = _read(descriptor_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
    if (got < 0) {
        throw InputError{errno};
    }
    if (got == 0) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}
