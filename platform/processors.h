// The processors that this process may run on.
#pragma once

#include <cstddef>

unsigned availableProcessors();

// Called before threads start: they share the heap's one arena instead of
// each reserving an arena of its own (64 MiB of address space each on
// glibc), so that whether a large text fits in an address-space limit does
// not depend on how many threads happened to allocate at once; each
// takes a stack of kThreadStack in place of glibc's 8 MiB; and their tables
// come from that heap, not mapped one by one. The threads
// allocate little and seldom, so the sharing costs nothing measurable.
void prepareThreads();

// A counting thread's deepest call takes a few KiB (more under the
// sanitizers); the rest of a larger stack is address space that a limit
// would rather give to the text.
inline constexpr std::size_t kThreadStack = std::size_t{512} << 10;
