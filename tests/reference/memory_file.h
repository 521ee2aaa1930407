// Bytes in memory as a file that the sources and --merge read from.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "readable.h"

class MemoryFile final : public Readable {
  public:
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> size() const override { return bytes_.size(); }
    std::size_t read(std::span<char> into) override {
        const std::size_t got = readAt(into, position_);
        position_ += got;
        return got;
    }
    std::size_t readAt(std::span<char> into, std::uint64_t offset) const override {
        if (offset >= bytes_.size()) {
            return 0;
        }
        const std::size_t got = std::min<std::size_t>(into.size(), bytes_.size() - offset);
        std::memcpy(into.data(), bytes_.data() + offset, got);
        return got;
    }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};
