// A file opened for reading in binary, closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

class InputFile {
  public:
    // Throws ReadFailure (open, with errno) when the path names no readable
    // file or device: missing, no permission, a directory, an empty path.
    static InputFile open(const std::filesystem::path& path);
    // Standard input in binary, left open when the object goes.
    static InputFile standardInput();

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    ~InputFile();

    // The size the file has now, where the system knows it (not for pipes
    // or for the kernel's generated files, which report 0).
    std::optional<std::uint64_t> size() const;

    // Reads up to into.size() bytes; 0 at end of file. Throws ReadFailure
    // (read, with errno) on an error.
    std::size_t read(std::span<char> into);

    // Reads up to into.size() bytes from `offset`, leaving the file's own
    // position alone, so that threads can read a file's parts at once; 0 at
    // or past the end. Throws ReadFailure as read() does.
    std::size_t readAt(std::span<char> into, std::uint64_t offset) const;

  private:
    InputFile(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
    int descriptor_;
    bool owned_;
};
