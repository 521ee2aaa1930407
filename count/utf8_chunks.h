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

// Counts the longest stretch at the start of the text that is well formed
// in whole chunks and ends between characters, on the best kernel there is,
// and writes its letter codes to `codes`, one for each two bytes (room for
// size / 2 + 16). The characters are the bytes that are no continuation.
// Nothing where the build has no vector kernel.
Utf8Stretch countUtf8Chunks(const char* data, std::size_t size, char* codes);

// The kernels behind it, and the tally they share for a stretch's end.
Utf8Stretch countUtf8ChunksSse2(const char* data, std::size_t size, char* codes);
Utf8Stretch countUtf8ChunksAvx2(const char* data, std::size_t size, char* codes);
std::uint64_t utf8ContinuationBytes(const char* data, std::size_t size);
