// The UTF-8 check on AVX2's 32-byte vectors, in a build for plain x86-64:
// every function here carries LETTERFREQ_AVX2.
#include "utf8_chunks.h"

#include <cstdint>

#include "simd.h"

#ifdef LETTERFREQ_HAVE_AVX2
namespace {

struct Avx2Vectors {
    using Bytes = __m256i;
    static constexpr std::size_t kWidth = 32;
    using Mask = unsigned;

    LETTERFREQ_AVX2 static Bytes load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    LETTERFREQ_AVX2 static Bytes zero() { return _mm256_setzero_si256(); }
    LETTERFREQ_AVX2 static Bytes splat(unsigned char value) {
        return _mm256_set1_epi8(static_cast<char>(value));
    }
    LETTERFREQ_AVX2 static Bytes equal(Bytes a, Bytes b) { return _mm256_cmpeq_epi8(a, b); }
    LETTERFREQ_AVX2 static Bytes max(Bytes a, Bytes b) { return _mm256_max_epu8(a, b); }
    LETTERFREQ_AVX2 static Bytes min(Bytes a, Bytes b) { return _mm256_min_epu8(a, b); }
    LETTERFREQ_AVX2 static Bytes both(Bytes a, Bytes b) { return _mm256_and_si256(a, b); }
    LETTERFREQ_AVX2 static Bytes either(Bytes a, Bytes b) { return _mm256_or_si256(a, b); }
    LETTERFREQ_AVX2 static Bytes differ(Bytes a, Bytes b) { return _mm256_xor_si256(a, b); }
    // Signed: a byte above 0x7F is below zero.
    LETTERFREQ_AVX2 static Bytes greater(Bytes a, Bytes b) { return _mm256_cmpgt_epi8(a, b); }
    LETTERFREQ_AVX2 static unsigned mask(Bytes bytes) {
        return static_cast<unsigned>(_mm256_movemask_epi8(bytes));
    }

    // As Sse2Vectors::before, across the two 16-byte lanes: each lane is
    // shifted with the bytes in front of it.
    template <int n>
    LETTERFREQ_AVX2 static Bytes before(Bytes chunk, Bytes previous) {
        return _mm256_alignr_epi8(chunk, _mm256_permute2x128_si256(previous, chunk, 0x21), 16 - n);
    }

    // The code that each pair of bytes holds in one of the two, a byte each.
    LETTERFREQ_AVX2 static void storePairCodes(char* out, Bytes code) {
        const __m256i paired = _mm256_and_si256(_mm256_or_si256(code, _mm256_srli_epi16(code, 8)),
                                                _mm256_set1_epi16(0xFF));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out),
            _mm_packus_epi16(_mm256_castsi256_si128(paired), _mm256_extracti128_si256(paired, 1)));
    }
};

}  // namespace

#define LETTERFREQ_CHUNK_TARGET LETTERFREQ_AVX2
#include "utf8_chunks_check.h"

LETTERFREQ_AVX2 Utf8Stretch countUtf8ChunksAvx2(const char* data, std::size_t size, char* codes) {
    Utf8ChunkCheck<Doubled<Avx2Vectors>>::CodeStore sink{codes};
    return Utf8ChunkCheck<Doubled<Avx2Vectors>>::count(data, size, sink);
}

LETTERFREQ_AVX2 Utf8Stretch countUtf8PairsAvx2(const char* data, std::size_t size,
                                               std::uint32_t* pairs) {
    Utf8ChunkCheck<Doubled<Avx2Vectors>>::PairTable sink{pairs};
    return Utf8ChunkCheck<Doubled<Avx2Vectors>>::count(data, size, sink);
}
#endif
