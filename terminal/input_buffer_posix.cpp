#include "input_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <span>

namespace {

// Reads what the descriptor has, waiting where it is non-blocking and has
// nothing yet: the number of bytes, 0 at its end, or minus the system's
// error number.
long readWaiting(int descriptor, std::span<char> into) {
    for (;;) {
        const ssize_t got = read(descriptor, into.data(), into.size());
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd readable{descriptor, POLLIN, 0};
            poll(&readable, 1, -1);
        } else if (errno != EINTR) {
            return -errno;
        }
    }
}

}  // namespace

DescriptorInputBuffer::int_type DescriptorInputBuffer::underflow() {
    if (gptr() != egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const long got = readWaiting(descriptor_, buffer_);
    if (got < 0) {
        throw InputError{static_cast<int>(-got)};
    }
    if (got == 0) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}
