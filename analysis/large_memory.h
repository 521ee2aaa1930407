// Memory for whole files. Large blocks come straight from the system, on
// huge pages where it has them, and are never zero-filled by the program:
// the reader writes every byte it keeps.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Smaller blocks come from the ordinary heap: not worth a system call each.
inline constexpr std::size_t kLargeBlockThreshold = std::size_t{1} << 20;

// Pages straight from the system, one call each way; in the platform's file.
void* mapPages(std::size_t bytes);  // throws std::bad_alloc
void unmapPages(void* block, std::size_t bytes) noexcept;

inline void* allocateLarge(std::size_t bytes) {
    return bytes < kLargeBlockThreshold ? ::operator new(bytes) : mapPages(bytes);
}

inline void releaseLarge(void* block, std::size_t bytes) noexcept {
    if (bytes < kLargeBlockThreshold) {
        ::operator delete(block);
    } else {
        unmapPages(block, bytes);
    }
}

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(allocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { releaseLarge(p, n * sizeof(T)); }

    // Growing the vector leaves new elements uninitialised.
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }

    friend bool operator==(const LargeAllocator&, const LargeAllocator&) = default;
};

using TextBuffer = std::vector<char, LargeAllocator<char>>;
