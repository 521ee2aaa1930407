/*
 * Reserves a wide stretch of address space for each block and commits memory in it as the block
 * grows, so that the bytes are copied only when a block outgrows its reservation.
 */
#include <windows.h>

#include <cstring>
#include <new>

#include "large_memory.h"

namespace {

// Each block reserves this much address space (a 64-bit process has 128
// TiB of it) and commits only what it holds, so that it grows in place.
constexpr std::size_t kReservation = std::size_t{64} << 30;

std::size_t reservedLength(std::size_t bytes) {
    return bytes > kReservation ? bytes : kReservation;
}

}  // namespace

void* mapPages(std::size_t bytes) {
    void* block = VirtualAlloc(nullptr, reservedLength(bytes), MEM_RESERVE, PAGE_NOACCESS);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (VirtualAlloc(block, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        VirtualFree(block, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
    return block;
}

void* remapPages(void* block, std::size_t oldBytes, std::size_t newBytes) {
    // A block of 1 GiB has 64 GiB reserved: growing to 3 GiB stays in place, growing to 65 GiB
    // moves it. Committing pages again leaves their contents as they are.
    if (newBytes <= reservedLength(oldBytes)) {
        if (VirtualAlloc(block, newBytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }
    void* grown = mapPages(newBytes);
    // newBytes is past the old reservation here, hence larger than oldBytes, and the copy fits.
    std::memcpy(grown, block, oldBytes);
    unmapPages(block, oldBytes);
    return grown;
}

void unmapPages(void* block, std::size_t) noexcept {
    // MEM_RELEASE demands a size of 0 and gives back the whole reservation.
    VirtualFree(block, 0, MEM_RELEASE);
}

std::optional<std::uint64_t> memoryAvailable() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status) == 0) {
        return std::nullopt;
    }
    return status.ullAvailPhys < status.ullAvailVirtual ? status.ullAvailPhys
                                                        : status.ullAvailVirtual;
}
