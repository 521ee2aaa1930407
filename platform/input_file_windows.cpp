#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>

#include "input_file.h"
#include "read_failure.h"

namespace {

// A positional read on the descriptor's own handle, for when no second
// handle can be had.
std::size_t readAtInOrder(HANDLE handle, std::span<char> into, std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    if (ReadFile(handle, into.data(), wanted, &got, &at) == 0) {
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw ReadFailure{ReadFailure::Kind::read, EIO};
    }
    return got;
}

}  // namespace

InputFile InputFile::open(const std::filesystem::path& path) {
    // Shared for reading and writing, as the runtime's own text-mode open
    // is; the wide name opens any file, whatever the code pages.
    int descriptor = -1;
    const errno_t failed =
        _wsopen_s(&descriptor, path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    if (failed != 0) {
        // The runtime refuses a directory as it refuses an unreadable file;
        // say which, as POSIX does.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool directory = failed == EACCES && attributes != INVALID_FILE_ATTRIBUTES &&
                               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        throw ReadFailure{ReadFailure::Kind::open, directory ? EISDIR : failed};
    }
    return InputFile(descriptor, true);
}

InputFile InputFile::standardInput() {
    _setmode(0, _O_BINARY);
    const __int64 position = _lseeki64(0, 0, SEEK_CUR);  // -1 for a pipe
    return InputFile(0, false, position > 0 ? static_cast<std::uint64_t>(position) : 0);
}

// ReadFile with an offset on the descriptor's own synchronous handle
// serialises the threads' reads and moves the file pointer: a second handle
// to the same file, opened for overlapped reads when the first positional
// read comes, lets them run at once and leaves the pointer to read().
struct InputFile::PositionalReads {
    PositionalReads() = default;
    PositionalReads(const PositionalReads&) = delete;
    PositionalReads& operator=(const PositionalReads&) = delete;
    ~PositionalReads() {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    std::once_flag opened;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

InputFile::InputFile(int descriptor, bool owned, std::uint64_t start)
    : descriptor_(descriptor),
      owned_(owned),
      start_(start),
      positional_(std::make_unique<PositionalReads>()) {}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(other.descriptor_),
      owned_(other.owned_),
      start_(other.start_),
      readInPlace_(other.readInPlace_.load()),
      ended_(other.ended_),
      positional_(std::move(other.positional_)) {
    other.descriptor_ = -1;
}

InputFile::~InputFile() {
    if (descriptor_ < 0) {
        return;
    }
    if (owned_) {
        _close(descriptor_);
    } else if (readInPlace_) {
        _lseeki64(descriptor_, 0, SEEK_END);
    }
}

std::optional<std::uint64_t> InputFile::size() const {
    struct _stat64 status {};
    if (_fstat64(descriptor_, &status) != 0 || (status.st_mode & _S_IFREG) == 0 ||
        status.st_size <= static_cast<__int64>(start_)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size) - start_;
}

std::size_t InputFile::read(std::span<char> into) {
    if (ended_) {
        return 0;
    }
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(into.size(), INT_MAX));
    const int got = _read(descriptor_, into.data(), wanted);
    if (got < 0) {
        throw ReadFailure{ReadFailure::Kind::read, errno};
    }
    ended_ = got == 0 && !into.empty();
    return static_cast<std::size_t>(got);
}

std::size_t InputFile::readAt(std::span<char> into, std::uint64_t from) const {
    readInPlace_ = true;
    const std::uint64_t offset = start_ + from;
    const auto own = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
    std::call_once(positional_->opened, [&] {
        positional_->handle =
            ReOpenFile(own, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       FILE_FLAG_OVERLAPPED);
    });
    const HANDLE handle = positional_->handle;
    if (handle == INVALID_HANDLE_VALUE) {
        return readAtInOrder(own, into, offset);  // no second handle: one read at a time
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    at.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // this read's own
    if (at.hEvent == nullptr) {
        return readAtInOrder(own, into, offset);
    }
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    DWORD got = 0;
    bool done = ReadFile(handle, into.data(), wanted, &got, &at) != 0;
    if (!done && GetLastError() == ERROR_IO_PENDING) {
        done = GetOverlappedResult(handle, &at, &got, TRUE) != 0;
    }
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    CloseHandle(at.hEvent);
    if (!done) {
        if (error == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw ReadFailure{ReadFailure::Kind::read, EIO};
    }
    return got;
}

// Windows keeps its positional reads.
std::unique_ptr<MappedRange> InputFile::mapped(std::uint64_t, std::uint64_t) const {
    return nullptr;
}
