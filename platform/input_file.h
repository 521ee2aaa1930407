// A file opened for reading in binary, closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "readable.h"

class InputFile final : public Readable {
  public:
    // Throws ReadFailure (open, with errno) when the path names no readable
    // file or device: missing, no permission, a directory, an empty path.
    static InputFile open(const std::filesystem::path& path);
    // Standard input in binary, left open when the object goes.
    static InputFile standardInput();

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    ~InputFile() override;

    std::optional<std::uint64_t> size() const override;
    std::size_t read(std::span<char> into) override;
    std::size_t readAt(std::span<char> into, std::uint64_t offset) const override;
    std::unique_ptr<MappedRange> mapped(std::uint64_t begin, std::uint64_t end) const override;

  private:
    // What the platform needs beside the descriptor so that positional
    // reads on threads overlap (Windows: a second handle, opened for
    // overlapped reads when the first comes); none on POSIX, where pread
    // does it.
    struct PositionalReads;

    InputFile(int descriptor, bool owned);
    int descriptor_;
    bool owned_;
    std::unique_ptr<PositionalReads> positional_;
};
