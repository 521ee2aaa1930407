// The characters of a text, in one block that grows without copying where
// the platform allows: a text of unknown size (a pipe) then needs little
// more than its own size, where a doubling vector would need three times.
#pragma once

#include <cstddef>
#include <string_view>

class TextBuffer {
  public:
    TextBuffer() = default;
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    // Room for `bytes` characters; what is held stays. Throws std::bad_alloc
    // and changes nothing when the memory cannot be had.
    void reserve(std::size_t bytes);
    // New characters are left as the memory was.
    void resize(std::size_t size);
    void assign(std::string_view characters);

    char* data() { return block_; }
    const char* data() const { return block_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    char& operator[](std::size_t i) { return block_[i]; }
    char operator[](std::size_t i) const { return block_[i]; }
    char* begin() { return block_; }
    char* end() { return block_ + size_; }
    const char* begin() const { return block_; }
    const char* end() const { return block_ + size_; }

  private:
    void release() noexcept;

    char* block_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
