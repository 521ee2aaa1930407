#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "large_memory.h"

namespace {

constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// A mapping whose length is a whole number of huge pages is placed on a huge
// page boundary, so that all of it, not just its aligned middle, can be
// backed by huge pages. The tail beyond `bytes` is never touched.
std::size_t mappedLength(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(-1) - kHugePageSize) {
        throw std::bad_alloc();
    }
    return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

void adviseHugePages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t length) {
#ifdef MADV_HUGEPAGE
    // 2 MiB pages: a 1 GiB text then takes 512 page faults instead of 262144.
    madvise(block, length, MADV_HUGEPAGE);
#endif
}

// The kernel clears each fresh page at its first touch: for a whole text,
// most of the time the reading takes (on this project's machine, 0.3 to
// 0.9 s of a 1 GiB text's 0.55 to 1.2 s). Done here ahead of the reader,
// a slice per thread, it takes a fraction of that. Nothing of the block is
// written: a thread that cannot start, or a kernel without
// MADV_POPULATE_WRITE, leaves the pages to fault in as the reader writes.
[[maybe_unused]] constexpr std::size_t kPopulatedSlice = std::size_t{64} << 20;
[[maybe_unused]] constexpr unsigned kPopulatingThreads = 8;

void populate([[maybe_unused]] char* block, [[maybe_unused]] std::size_t length) {
#ifdef MADV_POPULATE_WRITE
    if (length < 2 * kPopulatedSlice) {
        return;  // smaller blocks fault in as fast as threads would start
    }
    const unsigned threads = std::clamp<unsigned>(
        std::thread::hardware_concurrency(), 1,
        static_cast<unsigned>(std::min<std::size_t>(kPopulatingThreads, length / kPopulatedSlice)));
    const std::size_t slice =
        (length / threads + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    std::vector<std::thread> running;
    running.reserve(threads);  // no growth to throw while threads are running
    for (unsigned i = 0; i < threads; ++i) {
        const std::size_t begin = std::min(length, slice * i);
        const std::size_t size = std::min(length - begin, slice);
        try {
            running.emplace_back([=] { madvise(block + begin, size, MADV_POPULATE_WRITE); });
        } catch (const std::system_error&) {
            madvise(block + begin, size, MADV_POPULATE_WRITE);
        }
    }
    for (std::thread& thread : running) {
        thread.join();
    }
#endif
}

}  // namespace

void* mapPages(std::size_t bytes) {
    const std::size_t length = mappedLength(bytes);
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    adviseHugePages(block, length);
    populate(static_cast<char*>(block), length);
    return block;
}

void* remapPages(void* block, std::size_t oldBytes, std::size_t newBytes) {
    const std::size_t oldLength = mappedLength(oldBytes);
    const std::size_t newLength = mappedLength(newBytes);
    if (newLength == oldLength) {
        return block;
    }
#ifdef MREMAP_MAYMOVE
    // The kernel moves the page tables, not the bytes, and the address space
    // grows by the difference only.
    void* grown = mremap(block, oldLength, newLength, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
        throw std::bad_alloc();
    }
    adviseHugePages(grown, newLength);
    return grown;
#else
    void* grown = mapPages(newBytes);
    std::memcpy(grown, block, oldBytes < newBytes ? oldBytes : newBytes);
    unmapPages(block, oldBytes);
    return grown;
#endif
}

void unmapPages(void* block, std::size_t bytes) noexcept {
    munmap(block, (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize);
}

std::optional<std::uint64_t> memoryAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:") {
            return kibibytes * 1024;
        }
    }
    return std::nullopt;
}
