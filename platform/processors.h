// The processors that this process may run on.
#pragma once

unsigned availableProcessors();

// Called before threads start: they share the heap's one arena instead of
// each reserving an arena of its own (64 MiB of address space each on
// glibc), so that whether a large text fits in an address-space limit does
// not depend on how many threads happened to allocate at once. The threads
// allocate little and seldom, so the sharing costs nothing measurable.
void shareHeapAmongThreads();
