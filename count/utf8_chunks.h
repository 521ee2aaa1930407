// The fast UTF-8 count's vector part: stretches of plainly well-formed text
// checked and counted a chunk at a time, their letters' codes written for
// the byte count (see utf8_counter.h). Within the count alone.
#pragma once

#include <cstddef>
#include <cstdint>

// The stretch that the chunks took: its length, and its characters.
struct Utf8Stretch {
    std::size_t checked = 0;
    std::uint64_t characters = 0;
};

// Count the longest stretch at the start of the text that is well formed in
// whole chunks (16 or 32 bytes) and ends between characters, and write its
// letter codes to `codes`, one for each two bytes (room for size / 2 + 16).
// The characters are the bytes that are no continuation. Each is there only
// where the build has its vectors (see simd.h); count_kernels.h picks one.
Utf8Stretch countUtf8ChunksSse2(const char* data, std::size_t size, char* codes);
Utf8Stretch countUtf8ChunksAvx2(const char* data, std::size_t size, char* codes);
