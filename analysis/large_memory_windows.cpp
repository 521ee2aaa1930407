/*
 * Gets zeroed, writable pages from Windows and gives them back.
 */
#include <windows.h>

#include "large_memory.h"

void* mapPages(std::size_t bytes) {
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void unmapPages(void* block, std::size_t) noexcept {
    // MEM_RELEASE frees the whole reservation and requires a size of 0, so the byte count goes
    // unused.
    VirtualFree(block, 0, MEM_RELEASE);
}
