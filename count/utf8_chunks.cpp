// The UTF-8 check on SSE2's 16-byte vectors (and WebAssembly's, through
// emscripten's SSE2 headers).
#include "utf8_chunks.h"

#include <cstdint>

#include "simd.h"

#ifdef LETTERFREQ_HAVE_SSE2
namespace {

struct Sse2Vectors {
    using Bytes = __m128i;
    static constexpr std::size_t kWidth = 16;
    using Mask = unsigned;

    static Bytes load(const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static Bytes zero() { return _mm_setzero_si128(); }
    static Bytes splat(unsigned char value) { return _mm_set1_epi8(static_cast<char>(value)); }
    static Bytes equal(Bytes a, Bytes b) { return _mm_cmpeq_epi8(a, b); }
    static Bytes max(Bytes a, Bytes b) { return _mm_max_epu8(a, b); }
    static Bytes min(Bytes a, Bytes b) { return _mm_min_epu8(a, b); }
    static Bytes both(Bytes a, Bytes b) { return _mm_and_si128(a, b); }
    static Bytes either(Bytes a, Bytes b) { return _mm_or_si128(a, b); }
    static Bytes differ(Bytes a, Bytes b) { return _mm_xor_si128(a, b); }
    // Signed: a byte above 0x7F is below zero.
    static Bytes greater(Bytes a, Bytes b) { return _mm_cmpgt_epi8(a, b); }
    static unsigned mask(Bytes bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

    // The chunk's bytes shifted by `n` positions, the previous chunk's last
    // bytes in front.
    template <int n>
    static Bytes before(Bytes chunk, Bytes previous) {
        return _mm_or_si128(_mm_slli_si128(chunk, n), _mm_srli_si128(previous, 16 - n));
    }

    // The code that each pair of bytes holds in one of the two, a byte each.
    static void storePairCodes(char* out, Bytes code) {
        const __m128i paired =
            _mm_and_si128(_mm_or_si128(code, _mm_srli_epi16(code, 8)), _mm_set1_epi16(0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(paired, paired));
    }
};

}  // namespace

#define LETTERFREQ_CHUNK_TARGET
#include "utf8_chunks_check.h"

Utf8Stretch countUtf8ChunksSse2(const char* data, std::size_t size, char* codes) {
    Utf8ChunkCheck<Doubled<Sse2Vectors>>::CodeStore sink{codes};
    return Utf8ChunkCheck<Doubled<Sse2Vectors>>::count(data, size, sink);
}

Utf8Stretch countUtf8PairsSse2(const char* data, std::size_t size, std::uint32_t* pairs) {
    Utf8ChunkCheck<Doubled<Sse2Vectors>>::PairTable sink{pairs};
    return Utf8ChunkCheck<Doubled<Sse2Vectors>>::count(data, size, sink);
}
#endif
