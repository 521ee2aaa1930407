// A file opened for reading in binary, closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

  private:
    InputFile(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
    int descriptor_;
    bool owned_;
};
