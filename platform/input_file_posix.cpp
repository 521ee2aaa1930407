/*
 * Reads files and standard input through POSIX descriptors. read() goes on from the descriptor's
 * own position, while readAt and mapped count their offsets from start_ and set readInPlace_,
 * which tells the destructor to move standard input to its end. size() gives a length only for a
 * regular file with bytes beyond start_, and mapped relies on that to turn other inputs away.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_reads.h"
#include "input_file.h"
#include "read_failure.h"

InputFile InputFile::open(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw ReadFailure{ReadFailure::Kind::open, errno};
    }
    // Owned from here on, so that the descriptor is closed when either throw below leaves the
    // function.
    InputFile file(descriptor, true);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        throw ReadFailure{ReadFailure::Kind::open, errno};
    }
    if (S_ISDIR(status.st_mode)) {
        throw ReadFailure{ReadFailure::Kind::open, EISDIR};  // opens here, but is no file to read
    }
    return file;
}

InputFile InputFile::standardInput() {
    const off_t position = lseek(STDIN_FILENO, 0, SEEK_CUR);  // -1 for a pipe
    return InputFile(STDIN_FILENO, false, position > 0 ? static_cast<std::uint64_t>(position) : 0);
}

// pread needs nothing beside the descriptor.
struct InputFile::PositionalReads {};

InputFile::InputFile(int descriptor, bool owned, std::uint64_t start)
    : descriptor_(descriptor), owned_(owned), start_(start) {}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(other.descriptor_),
      owned_(other.owned_),
      start_(other.start_),
      readInPlace_(other.readInPlace_.load()),
      ended_(other.ended_) {
    // The destructor passes over a negative descriptor, so the file is closed once, by the object
    // it moved to.
    other.descriptor_ = -1;
}

InputFile::~InputFile() {
    if (descriptor_ < 0) {
        return;
    }
    if (owned_) {
        ::close(descriptor_);
    } else if (readInPlace_) {
        lseek(descriptor_, 0, SEEK_END);
    }
}

std::optional<std::uint64_t> InputFile::size() const {
    struct stat status {};
    // With start_ at 100, a file of 300 bytes gives 200, and one of 100 bytes gives nothing, not
    // 0.
    if (fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size <= static_cast<off_t>(start_)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size) - start_;
}

std::size_t InputFile::read(std::span<char> into) {
    while (!ended_) {
        const ssize_t got = ::read(descriptor_, into.data(), into.size());
        if (got >= 0) {
            // Reading into an empty span also gives 0, which says nothing about the end and must
            // not stop later reads.
            ended_ = got == 0 && !into.empty();
            return static_cast<std::size_t>(got);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A non-blocking input (a pipe that another program made so)
            // is waited for, as a blocking one would be.
            pollfd readable{descriptor_, POLLIN, 0};
            // Waits without a time limit. The result is not needed: the loop reads again, and
            // read() reports what is wrong.
            poll(&readable, 1, -1);
        } else if (errno != EINTR) {
            throw ReadFailure{ReadFailure::Kind::read, errno};
        }
    }
    return 0;
}

std::size_t InputFile::readAt(std::span<char> into, std::uint64_t offset) const {
    readInPlace_ = true;
    for (;;) {
        const ssize_t got =
            ::pread(descriptor_, into.data(), into.size(), static_cast<off_t>(start_ + offset));
        // May be fewer bytes than asked for, and is 0 at the end of the file or past it.
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw ReadFailure{ReadFailure::Kind::read, errno};
        }
    }
}

std::unique_ptr<MappedRange> InputFile::mapped(std::uint64_t begin, std::uint64_t end) const {
    // Not a pipe, a device, or a file the kernel makes as it is read.
    if (!readsMapped() || !size()) {
        return nullptr;
    }
    readInPlace_ = true;
    return mapFileRange(descriptor_, start_ + begin, start_ + end);
}
