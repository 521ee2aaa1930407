#include <pthread.h>
#include <sched.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <algorithm>
#include <thread>

#include "processors.h"

namespace {
// Blocks up to this size come from the heap, and so much freed memory at
// its top stays there for the next.
[[maybe_unused]] constexpr int kHeapedUpTo = 1 << 20;
[[maybe_unused]] constexpr int kHeapKept = 8 << 20;
}  // namespace

unsigned availableProcessors() {
#ifdef CPU_COUNT
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void prepareThreads() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // Each thread's pair table of 256 KiB from the heap, and kept there
    // when freed, not mapped and unmapped on its own: the unmapping of
    // fifteen took 1 to 2 ms of a 10 ms count of 64 MiB.
    mallopt(M_MMAP_THRESHOLD, kHeapedUpTo);
    mallopt(M_TRIM_THRESHOLD, kHeapKept);
#endif
#ifdef __GLIBC__
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        if (pthread_attr_setstacksize(&attributes, kThreadStack) == 0) {
            pthread_setattr_default_np(&attributes);  // std::thread takes the default
        }
        pthread_attr_destroy(&attributes);
    }
#endif
}
