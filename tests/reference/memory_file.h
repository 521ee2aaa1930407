// Bytes in memory as a file that the sources and --merge read from.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "readable.h"

// With `pipe`, it has no size and hands its bytes over a few at a time, as
// a pipe does.
class MemoryFile final : public Readable {
  public:
    explicit MemoryFile(std::string_view bytes, bool pipe = false) : bytes_(bytes), pipe_(pipe) {}

    std::optional<std::uint64_t> size() const override {
        return pipe_ ? std::nullopt : std::optional<std::uint64_t>(bytes_.size());
    }
    std::size_t read(std::span<char> into) override {
        constexpr std::size_t kPipeRead = 4093;  // odd: the reads fall anywhere
        const std::size_t got =
            readAt(pipe_ ? into.first(std::min(into.size(), kPipeRead)) : into, position_);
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
    bool pipe_;
    std::size_t position_ = 0;
};
