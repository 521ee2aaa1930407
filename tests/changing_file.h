// A file held in memory whose length changes once a chosen number of bytes
// has been read from it, as when another process truncates or extends a
// file while the program reads it: the change lands during the read, at
// the same point every run.
#pragma once

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "readable.h"

class ChangingFile final : public Readable {
  public:
    // `content` holds all that the file ever holds; it is `lengthBefore`
    // long until `changeAfter` bytes have been read, then `lengthAfter`.
    ChangingFile(std::string content, std::size_t lengthBefore, std::size_t changeAfter,
                 std::size_t lengthAfter)
        : content_(std::move(content)),
          length_(lengthBefore),
          changeAfter_(changeAfter),
          lengthAfter_(lengthAfter) {}

    std::optional<std::uint64_t> size() const override {
        const std::lock_guard lock(mutex_);
        return length_;
    }
    std::size_t read(std::span<char> into) override {
        const std::size_t got = readAt(into, position_);
        position_ += got;
        return got;
    }
    std::size_t readAt(std::span<char> into, std::uint64_t offset) const override {
        const std::lock_guard lock(mutex_);
        readsAfterChange_ += changed_ ? 1 : 0;
        const std::size_t got =
            offset >= length_ ? 0 : std::min<std::size_t>(into.size(), length_ - offset);
        std::memcpy(into.data(), content_.data() + offset, got);
        served_ += got;
        if (!changed_ && served_ >= changeAfter_) {
            changed_ = true;
            length_ = lengthAfter_;
        }
        return got;
    }
    // The change has happened, and the file was read again after it.
    bool changedDuringTheRead() const {
        const std::lock_guard lock(mutex_);
        return changed_ && readsAfterChange_ > 0;
    }

  private:
    std::string content_;
    mutable std::mutex mutex_;
    mutable std::size_t length_;
    std::size_t changeAfter_;
    std::size_t lengthAfter_;
    mutable std::size_t served_ = 0;
    mutable bool changed_ = false;
    mutable std::size_t readsAfterChange_ = 0;
    std::size_t position_ = 0;
};
