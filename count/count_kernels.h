// The counters' kernels: a table per kernel, of which the run's is picked
// once (see kernel.h). Each entry takes what it can from the start of a
// text and says how much; the counter's scalar form, its reference, takes
// the rest. The scalar kernel's entries take nothing, but for UTF-8 in
// pairs: plain C++, without vectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_block.h"
#include "kernel.h"
#include "utf8_chunks.h"

struct CountKernels {
    // Well-formed UTF-8 and its letter codes written out, or counted in
    // pairs (see utf8_chunks.h).
    Utf8Stretch (*utf8Chunks)(const char* data, std::size_t size, char* codes);
    Utf8Stretch (*utf8Pairs)(const char* data, std::size_t size, std::uint32_t* pairs);
    // The bytes as pairs in 65536 counters (see byte_counts.h).
    std::size_t (*bytePairs)(const char* text, std::size_t size, std::uint32_t* pairs);
    // Only a block's bytes, added to `counts` (256 of them, by byte value);
    // in whole 512 bytes (see byte_block.h).
    std::size_t (*byteBlock)(const char* text, std::size_t size, const ByteBlock& block,
                             std::uint64_t* counts);
    // Every pair of adjacent bytes in 65536 counters, `previous` the byte
    // before the text and then its last (see pair_counter.h).
    std::size_t (*adjacentPairs)(const char* text, std::size_t size, std::uint32_t* pairs,
                                 unsigned char& previous);
};

// The run's table, and each kernel's.
const CountKernels& countKernels();
const CountKernels& countKernelsOf(Kernel kernel);

// Whether the run's kernels count a single-byte text's large blocks into
// the pair table: not the scalar ones, and not those that count a block's
// bytes where the counter wants only a block.
bool countsBytesInPairs(bool onlyABlock);
