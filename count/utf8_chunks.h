// The fast UTF-8 count's kernels: stretches of plainly well-formed text
// checked and counted in one pass, their letters' codes (see
// utf8_counter.cpp) written out for a byte count or counted in a table of
// code pairs (see utf8_counter.h). Within the count alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_block.h"

// The stretch that a kernel took: its length, and its characters.
struct Utf8Stretch {
    std::size_t checked = 0;
    std::uint64_t characters = 0;
};

// Each takes the longest stretch at the start of the text that is well
// formed in whole chunks (32 or 64 bytes; the scalar kernel's: characters)
// and ends between characters. The characters are its bytes that are no
// continuation.
//
// The Chunks kernels write its letter codes to `codes`, one for each two
// bytes (room for size / 2 + 16); (checked + 1) / 2 of them hold its
// letters. The Pairs kernels add one to `pairs[c1 | c2 << 8]` (65536
// counters) for codes c1 and c2 that they take together, 0 standing for no
// letter; at most one increment for each two bytes of text. (The AVX-512
// one counts only the Russian letters' codes, each as paired with 0: see
// byte_block.h.) Each vector one is there only where the build has its
// vectors (see simd.h); count_kernels.h picks one.
Utf8Stretch countUtf8ChunksSse2(const char* data, std::size_t size, char* codes);
Utf8Stretch countUtf8ChunksAvx2(const char* data, std::size_t size, char* codes);
Utf8Stretch countUtf8PairsSse2(const char* data, std::size_t size, std::uint32_t* pairs);
Utf8Stretch countUtf8PairsAvx2(const char* data, std::size_t size, std::uint32_t* pairs);
Utf8Stretch countUtf8PairsAvx512(const char* data, std::size_t size, std::uint32_t* pairs);
Utf8Stretch countUtf8PairsScalar(const char* data, std::size_t size, std::uint32_t* pairs);

// The AVX-512 Pairs kernel packs the letters' codes of this much text at a
// time, and then counts them; the counter hands the kernels stretches as
// large, so that the count's fixed cost comes once a stretch.
inline constexpr std::size_t kUtf8Piece = std::size_t{64} << 10;

// The letters' codes as a block of bytes, for a kernel that counts them
// apart (see byte_block.h).
const ByteBlock& utf8LetterCodes();
