/*
 * Keeps a text in one block, from the heap below kLargeBlockThreshold bytes and from mapped pages
 * at or above it. The capacity alone tells which kind a block is, so it must stay exactly the size
 * last asked for. assign() goes through resize() to reserve(), where blocks are obtained and
 * grown; release() gives them back.
 */
#include "text_buffer.h"

#include <cstring>
#include <new>
#include <utility>

#include "large_memory.h"

namespace {

char* allocate(std::size_t bytes) {
    return static_cast<char*>(bytes < kLargeBlockThreshold ? ::operator new(bytes)
                                                           : mapPages(bytes));
}

void deallocate(char* block, std::size_t bytes) noexcept {
    if (bytes < kLargeBlockThreshold) {
        ::operator delete(block);
    } else {
        unmapPages(block, bytes);
    }
}

}  // namespace

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

TextBuffer::~TextBuffer() {
    release();
}

void TextBuffer::release() noexcept {
    if (block_ != nullptr) {
        deallocate(block_, capacity_);
    }
    block_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void TextBuffer::reserve(std::size_t bytes) {
    if (bytes <= capacity_) {
        return;
    }
    // Only growth gets here, so a mapped block stays at or above the threshold and deallocate()
    // still unmaps it.
    if (block_ != nullptr && capacity_ >= kLargeBlockThreshold) {
        block_ = static_cast<char*>(remapPages(block_, capacity_, bytes));
    } else {
        // From the heap, or nothing yet: a small copy at most.
        char* grown = allocate(bytes);
        if (size_ != 0) {
            std::memcpy(grown, block_, size_);
        }
        if (block_ != nullptr) {
            deallocate(block_, capacity_);
        }
        block_ = grown;
    }
    // Set last: until here capacity_ is the old block's size, which remapPages() and deallocate()
    // need, and a throw above leaves it true.
    capacity_ = bytes;
}

void TextBuffer::resize(std::size_t size) {
    reserve(size);
    size_ = size;
}

void TextBuffer::assign(std::string_view characters) {
    resize(characters.size());
    if (!characters.empty()) {
        std::memcpy(block_, characters.data(), characters.size());
    }
}
