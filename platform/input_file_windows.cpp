#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "input_file.h"
#include "read_failure.h"

InputFile InputFile::open(const std::filesystem::path& path) {
    // Shared for reading and writing, as the runtime's own text-mode open
    // is; the wide name opens any file, whatever the code pages.
    int descriptor = -1;
    const errno_t failed =
        _wsopen_s(&descriptor, path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    if (failed != 0) {
        throw ReadFailure{ReadFailure::Kind::open, failed};
    }
    return InputFile(descriptor, true);
}

InputFile InputFile::standardInput() {
    _setmode(0, _O_BINARY);
    return InputFile(0, false);
}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(other.descriptor_), owned_(other.owned_) {
    other.descriptor_ = -1;
}

InputFile::~InputFile() {
    if (descriptor_ >= 0 && owned_) {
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

std::size_t InputFile::read(std::span<char> into) {
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(into.size(), INT_MAX));
    const int got = _read(descriptor_, into.data(), wanted);
    if (got < 0) {
        throw ReadFailure{ReadFailure::Kind::read, errno};
    }
    return static_cast<std::size_t>(got);
}

std::size_t InputFile::readAt(std::span<char> into, std::uint64_t offset) const {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
    if (ReadFile(handle, into.data(), wanted, &got, &at) == 0) {
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw ReadFailure{ReadFailure::Kind::read, EIO};
    }
    return got;
}
