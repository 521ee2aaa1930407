#include <sys/mman.h>

#include "large_memory.h"

namespace {

constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// A mapping whose length is a whole number of huge pages is placed on a huge
// page boundary, so that all of it, not just its aligned middle, can be
// backed by huge pages. The tail beyond `bytes` is never touched.
std::size_t mappedLength(std::size_t bytes) {
    return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

}  // namespace

void* mapPages(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(-1) - kHugePageSize) {
        throw std::bad_alloc();
    }
    const std::size_t length = mappedLength(bytes);
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    // 2 MiB pages: a 1 GiB text then takes 512 page faults instead of 262144.
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

void unmapPages(void* block, std::size_t bytes) noexcept {
    munmap(block, mappedLength(bytes));
}
