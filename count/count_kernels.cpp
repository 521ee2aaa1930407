#include "count_kernels.h"

#include <array>

#include "byte_counts.h"
#include "pair_counter.h"
#include "simd.h"

namespace {

Utf8Stretch noUtf8Chunks(const char*, std::size_t, char*) {
    return {};
}

std::size_t noBytePairs(const char*, std::size_t, std::uint32_t*) {
    return 0;
}

std::size_t noByteBlock(const char*, std::size_t, const ByteBlock&, std::uint64_t*) {
    return 0;
}

std::size_t noAdjacentPairs(const char*, std::size_t, std::uint32_t*, unsigned char&) {
    return 0;
}

constexpr CountKernels kScalar = {noUtf8Chunks, countUtf8PairsScalar, noBytePairs, noByteBlock,
                                  noAdjacentPairs};
#ifdef LETTERFREQ_HAVE_SSE2
constexpr CountKernels kSse2 = {countUtf8ChunksSse2, countUtf8PairsSse2, countBytePairs,
                                noByteBlock, countAdjacentPairs};
#else
constexpr CountKernels kSse2 = kScalar;  // never chosen: the build has no SSE2
#endif
#ifdef LETTERFREQ_HAVE_AVX2
constexpr CountKernels kAvx2 = {countUtf8ChunksAvx2, countUtf8PairsAvx2, countBytePairs,
                                noByteBlock, countAdjacentPairs};
#else
constexpr CountKernels kAvx2 = kSse2;    // never chosen: the build has no AVX2
#endif

#ifdef LETTERFREQ_HAVE_AVX512
// The AVX2 kernels but for UTF-8 in pairs, the large stretches' count, and
// the bytes of a block.
constexpr CountKernels kAvx512 = {countUtf8ChunksAvx2, countUtf8PairsAvx512, countBytePairs,
                                  countByteBlockAvx512, countAdjacentPairs};
#else
constexpr CountKernels kAvx512 = kAvx2;  // never chosen: the build has no AVX-512
#endif

constexpr std::array<CountKernels, kKernels.size()> kCountKernels = {kScalar, kSse2, kAvx2,
                                                                     kAvx512};

}  // namespace

const CountKernels& countKernels() {
    static const CountKernels& kernels = chosenTable(kCountKernels);
    return kernels;
}

const CountKernels& countKernelsOf(Kernel kernel) {
    return kCountKernels[static_cast<std::size_t>(kernel)];
}

bool countsBytesInPairs(bool onlyABlock) {
    const CountKernels& kernels = countKernels();
    if (onlyABlock && kernels.byteBlock != noByteBlock) {
        return false;  // it leaves less than a block of 512 bytes, counted one by one
    }
    return kernels.bytePairs != noBytePairs;
}
