/*
 * Refills the emptied buffer by one call to readWaiting, whose negative result carries the error
 * number, so that a failure throws and only 0 ends the input.
 */
#include "input_buffer.h"

#include "console.h"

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
