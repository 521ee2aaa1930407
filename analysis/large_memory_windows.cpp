#include <windows.h>

#include "large_memory.h"

namespace {

constexpr std::size_t kMappedThreshold = std::size_t{1} << 20;

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < kMappedThreshold) {
        return ::operator new(bytes);
    }
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void releaseLarge(void* block, std::size_t bytes) noexcept {
    if (bytes < kMappedThreshold) {
        ::operator delete(block);
        return;
    }
    VirtualFree(block, 0, MEM_RELEASE);
}
