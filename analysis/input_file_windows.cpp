/*
 * Reads a file through a descriptor of the C runtime, with -1 marking an object whose descriptor
 * has moved elsewhere and must not be closed again.
 */
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "input_file.h"

std::optional<InputFile> InputFile::open(const char* path) {
    // Shared for reading and writing, as the runtime's own text-mode open is.
    int descriptor = -1;
    // Without _O_BINARY the runtime would turn CR LF into LF and take 0x1A for the end of the
    // file.
    if (_sopen_s(&descriptor, path, _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0) {
        return std::nullopt;
    }
    return InputFile(descriptor);
}

InputFile::InputFile(InputFile&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) {
        _close(descriptor_);
    }
}

std::optional<std::uint64_t> InputFile::size() const {
    struct _stat64 status {};
    if (_fstat64(descriptor_, &status) != 0 || (status.st_mode & _S_IFREG) == 0 ||
        status.st_size <= 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::size_t> InputFile::read(std::span<char> into) {
    // _read returns its count as an int, so one call asks for INT_MAX bytes at most; a larger span
    // is filled only in part.
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(into.size(), INT_MAX));
    const int got = _read(descriptor_, into.data(), wanted);
    if (got < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(got);
}
