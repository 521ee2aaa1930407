// The bytes of a block (see byte_block.h) counted on AVX-512 as bit planes
// (GFNI and VPOPCNTDQ beside BW and VBMI), in a build for plain x86-64:
// every function here carries LETTERFREQ_AVX512. Each 512 bytes are
// turned into eight vectors of 512 bits, one for each bit of the bytes.
// The bytes that have the bits of a set S of the six low planes, and both
// top ones, are the AND of those planes, and their count one popcount; the
// count of each of the 64 values is then the alternating sum over the sets
// that hold its bits (a Moebius inversion, once a call). That is about 290
// vector operations for 512 bytes, where the table of pairs spends 256
// increments of memory, each near a cycle (bench/README.md).
#include <algorithm>
#include <cstdint>

#include "byte_counts.h"
#include "simd.h"

#ifdef LETTERFREQ_HAVE_AVX512
namespace {

constexpr std::size_t kBlockBytes = 512;
// Four counts share each 64-bit lane, 16 bits each: a lane adds at most 64
// a block, so 512 blocks fit.
constexpr std::size_t kBlocksPerPiece = 512;

struct Transpose {
    __m512i first[2];
    __m512i second[2];
    __m512i third[2];
};

// The byte permutes that gather plane j of eight vectors, in three rounds of
// two vectors each: after the bit transpose, byte j of each 64-bit lane
// holds bit j of the lane's eight bytes.
LETTERFREQ_AVX512 Transpose transposeIndices() {
    alignas(64) unsigned char first[2][64];
    alignas(64) unsigned char second[2][64];
    alignas(64) unsigned char third[2][64];
    for (int k = 0; k < 64; ++k) {
        const int source = k / 32;
        const int r = k % 32;
        // Round one: planes 0 to 3 (4 to 7) of both sources' eight lanes.
        for (int half = 0; half < 2; ++half) {
            first[half][k] =
                static_cast<unsigned char>(source * 64 + (r % 8) * 8 + r / 8 + 4 * half);
        }
        // Round two: planes 0 and 1 (2 and 3) of round one's four sources.
        for (int half = 0; half < 2; ++half) {
            second[half][k] = static_cast<unsigned char>(source * 64 + ((r % 16) / 8) * 32 +
                                                         (r / 16 + 2 * half) * 8 + r % 8);
        }
        // Round three: one plane of all eight.
        for (int half = 0; half < 2; ++half) {
            third[half][k] =
                static_cast<unsigned char>(source * 64 + (r / 16) * 32 + half * 16 + r % 16);
        }
    }
    Transpose indices;
    for (int half = 0; half < 2; ++half) {
        indices.first[half] = _mm512_load_si512(first[half]);
        indices.second[half] = _mm512_load_si512(second[half]);
        indices.third[half] = _mm512_load_si512(third[half]);
    }
    return indices;
}

LETTERFREQ_AVX512 __m512i pick(__m512i a, __m512i index, __m512i b) {
    return _mm512_permutex2var_epi8(a, index, b);
}

// The four 16-bit counts of each of a vector's eight lanes, added across
// the lanes. (The zero-masked forms here and in the count, with every lane
// kept, are the plain instructions: GCC 12's headers give the unmasked
// ones an uninitialised source that -Werror=uninitialized refuses.)
LETTERFREQ_AVX512 void addFields(__m512i lanes, std::uint64_t* sets) {
    const __m512i wide = _mm512_add_epi32(
        _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xF, lanes, 0)),
        _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xF, lanes, 1)));
    const __m256i half = _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xF, wide, 0),
                                          _mm512_maskz_extracti64x4_epi64(0xF, wide, 1));
    const __m128i four =
        _mm_add_epi32(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    alignas(16) std::uint32_t sums[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), four);
    for (int field = 0; field < 4; ++field) {
        sets[field] += sums[field];
    }
}

template <bool shifted>
LETTERFREQ_AVX512 std::size_t countBlocks(const char* text, std::size_t size,
                                          const ByteBlock& block, std::uint64_t* counts) {
    // Byte j of each lane has bit j set: the bit transpose of the lane.
    const __m512i transposeBits = _mm512_set1_epi64(static_cast<long long>(0x8040201008040201ULL));
    const Transpose indices = transposeIndices();
    const __m512i shift = _mm512_set1_epi8(static_cast<char>(block.shift));
    const __m512i extra0 = _mm512_set1_epi8(static_cast<char>(block.extras[0]));
    const __m512i extra1 = _mm512_set1_epi8(static_cast<char>(block.extras[1]));
    std::uint64_t sets[64] = {};  // bytes with both top bits and the low bits of the index
    std::uint64_t extras[2] = {};
    std::size_t i = 0;
    while (i + kBlockBytes <= size) {
        __m512i fields[16];
        for (__m512i& f : fields) {
            f = _mm512_setzero_si512();
        }
        const std::size_t end =
            std::min(size - size % kBlockBytes, i + kBlockBytes * kBlocksPerPiece);
        for (; i < end; i += kBlockBytes) {
            __m512i bits[8];
#pragma GCC unroll 8
            for (std::size_t k = 0; k < 8; ++k) {
                __m512i bytes = _mm512_loadu_si512(text + i + 64 * k);
                extras[0] += static_cast<std::uint64_t>(
                    _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(bytes, extra0)));
                extras[1] += static_cast<std::uint64_t>(
                    _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(bytes, extra1)));
                if constexpr (shifted) {
                    bytes = _mm512_add_epi8(bytes, shift);
                }
                bits[k] = _mm512_gf2p8affine_epi64_epi8(transposeBits, bytes, 0);
            }
            __m512i quarters[8];  // [2k]: planes 0 to 3 of bits[2k], bits[2k + 1]; [2k + 1]: 4 to 7
#pragma GCC unroll 4
            for (std::size_t k = 0; k < 4; ++k) {
                quarters[2 * k] = pick(bits[2 * k], indices.first[0], bits[2 * k + 1]);
                quarters[2 * k + 1] = pick(bits[2 * k], indices.first[1], bits[2 * k + 1]);
            }
            const __m512i pairs[8] = {
                pick(quarters[0], indices.second[0], quarters[2]),  // planes 0, 1 of bits[0..3]
                pick(quarters[0], indices.second[1], quarters[2]),  // 2, 3
                pick(quarters[4], indices.second[0], quarters[6]),  // 0, 1 of bits[4..7]
                pick(quarters[4], indices.second[1], quarters[6]),
                pick(quarters[1], indices.second[0], quarters[3]),  // 4, 5 of bits[0..3]
                pick(quarters[1], indices.second[1], quarters[3]),  // 6, 7
                pick(quarters[5], indices.second[0], quarters[7]),
                pick(quarters[5], indices.second[1], quarters[7]),
            };
            const __m512i plane[8] = {
                pick(pairs[0], indices.third[0], pairs[2]),
                pick(pairs[0], indices.third[1], pairs[2]),
                pick(pairs[1], indices.third[0], pairs[3]),
                pick(pairs[1], indices.third[1], pairs[3]),
                pick(pairs[4], indices.third[0], pairs[6]),
                pick(pairs[4], indices.third[1], pairs[6]),
                pick(pairs[5], indices.third[0], pairs[7]),
                pick(pairs[5], indices.third[1], pairs[7]),
            };
            const __m512i top = _mm512_and_si512(plane[7], plane[6]);
#pragma GCC unroll 16
            for (int high = 0; high < 16; ++high) {  // the sets' planes 2 to 5
                __m512i base = top;
#pragma GCC unroll 4
                for (int b = 2; b < 6; ++b) {
                    if ((high & (1 << (b - 2))) != 0) {
                        base = _mm512_and_si512(base, plane[b]);
                    }
                }
                const __m512i with0 = _mm512_and_si512(base, plane[0]);
                const __m512i with1 = _mm512_and_si512(base, plane[1]);
                const __m512i with01 = _mm512_and_si512(with0, plane[1]);
                __m512i four = _mm512_popcnt_epi64(base);
                four = _mm512_add_epi64(
                    four, _mm512_maskz_slli_epi64(0xFF, _mm512_popcnt_epi64(with0), 16));
                four = _mm512_add_epi64(
                    four, _mm512_maskz_slli_epi64(0xFF, _mm512_popcnt_epi64(with1), 32));
                four = _mm512_add_epi64(
                    four, _mm512_maskz_slli_epi64(0xFF, _mm512_popcnt_epi64(with01), 48));
                fields[high] = _mm512_add_epi64(fields[high], four);
            }
        }
        for (std::size_t high = 0; high < 16; ++high) {
            addFields(fields[high], sets + 4 * high);
        }
    }
    // The count of a set's bytes, to that of the bytes with exactly its bits.
    for (int b = 0; b < 6; ++b) {
        for (int set = 0; set < 64; ++set) {
            if ((set & (1 << b)) == 0) {
                sets[set] -= sets[set | (1 << b)];
            }
        }
    }
    for (unsigned low = 0; low < 64; ++low) {
        counts[(0xC0 + low - block.shift) & 0xFF] += sets[low];
    }
    counts[block.extras[0]] += extras[0];
    counts[block.extras[1]] += extras[1];
    return i;
}

}  // namespace

LETTERFREQ_AVX512 std::size_t countByteBlockAvx512(const char* text, std::size_t size,
                                                   const ByteBlock& block, std::uint64_t* counts) {
    return block.shift == 0 ? countBlocks<false>(text, size, block, counts)
                            : countBlocks<true>(text, size, block, counts);
}
#endif
