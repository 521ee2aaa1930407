#include <sys/mman.h>

#include "large_memory.h"

void* allocateLarge(std::size_t bytes) {
    if (bytes < kLargeBlockThreshold) {
        return ::operator new(bytes);
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    // 2 MiB pages: a 1 GiB text then takes 512 page faults instead of 262144.
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseLarge(void* block, std::size_t bytes) noexcept {
    if (bytes < kLargeBlockThreshold) {
        ::operator delete(block);
        return;
    }
    munmap(block, bytes);
}
