#include "utf8_chunks.h"

#include "simd.h"

#ifdef LETTERFREQ_HAVE_AVX2
namespace {

// The same checks on 32-byte chunks: see examine() in utf8_chunks.cpp.
struct Chunk32 {
    __m256i code;
    __m256i continuation;
    bool wellFormed;
    bool pending;
    bool longLead;
};

LETTERFREQ_AVX2 __m256i atLeast32(__m256i bytes, unsigned char floor) {
    return _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, _mm256_set1_epi8(static_cast<char>(floor))),
                             bytes);
}

LETTERFREQ_AVX2 __m256i atMost32(__m256i bytes, unsigned char ceiling) {
    return _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(static_cast<char>(ceiling))),
                             bytes);
}

LETTERFREQ_AVX2 __m256i equal32(__m256i bytes, unsigned char value) {
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(value)));
}

LETTERFREQ_AVX2 __m256i continuations32(__m256i bytes) {
    return equal32(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xC0))), 0x80);
}

// As before() in utf8_chunks.cpp, across the two 16-byte lanes: each lane is shifted with
// the bytes in front of it.
template <int n>
LETTERFREQ_AVX2 __m256i before32(__m256i chunk, __m256i previous) {
    return _mm256_alignr_epi8(chunk, _mm256_permute2x128_si256(previous, chunk, 0x21), 16 - n);
}

LETTERFREQ_AVX2 unsigned mask32(__m256i bytes) {
    return static_cast<unsigned>(_mm256_movemask_epi8(bytes));
}

LETTERFREQ_AVX2 Chunk32 examine32(__m256i chunk, __m256i previous, bool previousLongLead) {
    Chunk32 result;
    const __m256i one = before32<1>(chunk, previous);
    result.continuation = continuations32(chunk);
    const unsigned leads = mask32(atLeast32(chunk, 0xC0));
    const unsigned longLeads = mask32(atLeast32(chunk, 0xE0));
    __m256i wanted = atLeast32(one, 0xC0);
    __m256i wrong =
        equal32(_mm256_and_si256(chunk, _mm256_set1_epi8(static_cast<char>(0xFE))), 0xC0);
    if ((longLeads | static_cast<unsigned>(previousLongLead)) != 0) {
        const __m256i two = before32<2>(chunk, previous);
        const __m256i three = before32<3>(chunk, previous);
        wanted =
            _mm256_or_si256(wanted, _mm256_or_si256(atLeast32(two, 0xE0), atLeast32(three, 0xF0)));
        wrong = _mm256_or_si256(wrong, atLeast32(chunk, 0xF5));
        wrong = _mm256_or_si256(wrong, _mm256_and_si256(equal32(one, 0xE0), atMost32(chunk, 0x9F)));
        wrong =
            _mm256_or_si256(wrong, _mm256_and_si256(equal32(one, 0xED), atLeast32(chunk, 0xA0)));
        wrong = _mm256_or_si256(wrong, _mm256_and_si256(equal32(one, 0xF0), atMost32(chunk, 0x8F)));
        wrong =
            _mm256_or_si256(wrong, _mm256_and_si256(equal32(one, 0xF4), atLeast32(chunk, 0x90)));
    }
    const unsigned fourByteLeads = longLeads != 0 ? mask32(atLeast32(chunk, 0xF0)) : 0;
    wrong = _mm256_or_si256(wrong, _mm256_xor_si256(result.continuation, wanted));
    result.wellFormed = mask32(wrong) == 0;
    result.longLead = (longLeads & 0xC0000000U) != 0 || (fourByteLeads & 0xE0000000U) != 0;
    result.pending = (leads & 0x80000000U) != 0 || result.longLead;
    const __m256i afterLetterLead =
        equal32(_mm256_and_si256(one, _mm256_set1_epi8(static_cast<char>(0xFE))), 0xD0);
    result.code = _mm256_or_si256(_mm256_and_si256(afterLetterLead, chunk),
                                  _mm256_and_si256(equal32(one, 0xD1), _mm256_set1_epi8(0x40)));
    return result;
}

LETTERFREQ_AVX2 std::uint64_t tallied32(__m256i tallies) {
    const __m256i sums = _mm256_sad_epu8(tallies, _mm256_setzero_si256());
    return static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
}

// countChunksSse2 on 32-byte chunks.
}  // namespace

LETTERFREQ_AVX2 Utf8Stretch countUtf8ChunksAvx2(const char* data, std::size_t size, char* codes) {
    std::size_t checked = 0;
    std::size_t examined = 0;
    std::uint64_t continuations = 0;
    __m256i tallies = _mm256_setzero_si256();
    unsigned inTallies = 0;
    __m256i previous = _mm256_setzero_si256();
    bool longLead = false;
    for (std::size_t i = 0; i + 32 <= size; i += 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const Chunk32 seen = examine32(chunk, previous, longLead);
        if (!seen.wellFormed) {
            break;
        }
        const __m256i paired = _mm256_and_si256(
            _mm256_or_si256(seen.code, _mm256_srli_epi16(seen.code, 8)), _mm256_set1_epi16(0xFF));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(codes + i / 2),
            _mm_packus_epi16(_mm256_castsi256_si128(paired), _mm256_extracti128_si256(paired, 1)));
        tallies = _mm256_sub_epi8(tallies, seen.continuation);
        if (++inTallies == 255) {
            continuations += tallied32(tallies);
            tallies = _mm256_setzero_si256();
            inTallies = 0;
        }
        previous = chunk;
        longLead = seen.longLead;
        examined = i + 32;
        if (!seen.pending) {
            checked = i + 32;
        }
    }
    continuations += tallied32(tallies) - utf8ContinuationBytes(data + checked, examined - checked);
    return {checked, checked - continuations};
}
#endif
