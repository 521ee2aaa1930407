// A file opened for reading in binary, closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class InputFile {
  public:
    // Nothing when the path names no readable regular file or device
    // (missing, no permission, a directory, an empty path).
    static std::optional<InputFile> open(const char* path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    ~InputFile();

    // The size the file has now, where the system knows it (not for pipes
    // or for the kernel's generated files, which report 0).
    std::optional<std::uint64_t> size() const;

    // Reads up to into.size() bytes; 0 at end of file, nothing on an error.
    std::optional<std::size_t> read(std::span<char> into);

  private:
    explicit InputFile(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};
