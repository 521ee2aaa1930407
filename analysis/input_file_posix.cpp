/*
 * Reads a file through a POSIX descriptor that has one owner at a time. A successful open hands it
 * out inside an InputFile, a move leaves -1 behind, and the destructor closes what is not -1.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "input_file.h"

std::optional<InputFile> InputFile::open(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // Owned from here on, so the early return below closes the descriptor too.
    InputFile file(descriptor);
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        return std::nullopt;  // a directory opens here but is no file to read
    }
    return file;
}

InputFile::InputFile(InputFile&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::optional<std::uint64_t> InputFile::size() const {
    struct stat status {};
    if (fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::size_t> InputFile::read(std::span<char> into) {
    for (;;) {
        const ssize_t got = ::read(descriptor_, into.data(), into.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // A signal that comes before any byte is read fails the call with EINTR; nothing was
        // consumed, so the same read is repeated.
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}
