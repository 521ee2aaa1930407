#include <windows.h>

#include "large_memory.h"

void* allocateLarge(std::size_t bytes) {
    if (bytes < kLargeBlockThreshold) {
        return ::operator new(bytes);
    }
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void releaseLarge(void* block, std::size_t bytes) noexcept {
    if (bytes < kLargeBlockThreshold) {
        ::operator delete(block);
        return;
    }
    VirtualFree(block, 0, MEM_RELEASE);
}
