// What the CR LF passes' vector kernels share: what each takes from a
// block, and the AVX2 count, compiled apart (cr_lf_avx2.cpp) with the
// target it needs.
#pragma once

#include <cstddef>

// What a kernel's part of a pass took from the block's start (`taken`
// bytes), and what it made of them: the bytes written, or the pairs found.
struct Taken {
    std::size_t taken = 0;
    std::size_t made = 0;
};

// The pairs up to the first 64-byte step that holds a 0x1A, 64 bytes a
// step; only where the build has AVX2 (LETTERFREQ_HAVE_AVX2) and only on a
// processor that runs it.
Taken countCrBeforeLfToEndAvx2(const char* in, std::size_t size);
