// A file opened for reading in binary, closed when the object goes.
#pragma once

#include <atomic>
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
    // Standard input in binary, left open when the object goes. A regular
    // file there is the rest from where its position stands (a line that
    // the shell read before is not counted), and is left at its end once
    // read in place, as a read to its end leaves it (a second - is empty).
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

    InputFile(int descriptor, bool owned, std::uint64_t start = 0);
    int descriptor_;
    bool owned_;
    // Where offsets count from: the position that standard input came with.
    std::uint64_t start_;
    mutable std::atomic<bool> readInPlace_ = false;
    // A read has met the end: a terminal's Ctrl-D is not asked for again.
    bool ended_ = false;
    std::unique_ptr<PositionalReads> positional_;
};
