// Memory for whole texts, straight from the system: on huge pages where it
// has them, never zero-filled by the program (the reader writes every byte
// it keeps), and grown in place where the system can move pages instead of
// copying them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Smaller blocks come from the ordinary heap: not worth a system call each.
inline constexpr std::size_t kLargeBlockThreshold = std::size_t{1} << 20;

// One call each way, in the platform's file. Both throw std::bad_alloc and
// leave the old block as it was when the system refuses.
void* mapPages(std::size_t bytes);
void* remapPages(void* block, std::size_t oldBytes, std::size_t newBytes);
void unmapPages(void* block, std::size_t bytes) noexcept;

// How much more memory the machine can give now without swapping (Linux's
// MemAvailable, Windows' available physical memory and address space);
// nothing where the system does not say.
std::optional<std::uint64_t> memoryAvailable();
