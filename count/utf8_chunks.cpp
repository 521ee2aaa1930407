#include "utf8_chunks.h"

#include <algorithm>

#include "simd.h"

#ifdef LETTERFREQ_HAVE_SSE2
namespace {

// Bytes at or above `floor`, unsigned.
__m128i atLeast(__m128i bytes, unsigned char floor) {
    const __m128i limit = _mm_set1_epi8(static_cast<char>(floor));
    return _mm_cmpeq_epi8(_mm_max_epu8(bytes, limit), bytes);
}

__m128i atMost(__m128i bytes, unsigned char ceiling) {
    const __m128i limit = _mm_set1_epi8(static_cast<char>(ceiling));
    return _mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes);
}

__m128i equal(__m128i bytes, unsigned char value) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)));
}

__m128i continuations(__m128i bytes) {
    return equal(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xC0))), 0x80);
}

// The chunk's bytes shifted by `n` positions, the previous chunk's last
// bytes in front.
template <int n>
__m128i before(__m128i chunk, __m128i previous) {
    return _mm_or_si128(_mm_slli_si128(chunk, n), _mm_srli_si128(previous, 16 - n));
}

__m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One chunk of the fast count. It is plainly well formed when each byte is
// a continuation exactly where a lead one to three bytes before wants one,
// no byte is one that UTF-8 never has, and the second bytes after E0, ED,
// F0 and F4 are in their narrower ranges. Its letter codes (see
// letterOfCode) sit at the letters' last bytes, with 0 elsewhere.
struct Chunk {
    __m128i code;
    __m128i continuation;  // 0xFF at each continuation byte
    bool wellFormed;
    bool pending;   // a sequence runs on past the chunk's end
    bool longLead;  // a three- or four-byte form ends in the next chunk
};

Chunk examine(__m128i chunk, __m128i previous, bool previousLongLead) {
    Chunk result;
    const __m128i one = before<1>(chunk, previous);
    result.continuation = continuations(chunk);
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(atLeast(chunk, 0xC0)));
    const unsigned longLeads = static_cast<unsigned>(_mm_movemask_epi8(atLeast(chunk, 0xE0)));
    __m128i wanted = atLeast(one, 0xC0);
    __m128i wrong = equal(_mm_and_si128(chunk, _mm_set1_epi8(static_cast<char>(0xFE))), 0xC0);
    // Three- and four-byte forms are rare in Russian: their checks only
    // where there is one.
    if ((longLeads | static_cast<unsigned>(previousLongLead)) != 0) {
        const __m128i two = before<2>(chunk, previous);
        const __m128i three = before<3>(chunk, previous);
        wanted = _mm_or_si128(wanted, _mm_or_si128(atLeast(two, 0xE0), atLeast(three, 0xF0)));
        wrong = _mm_or_si128(wrong, atLeast(chunk, 0xF5));
        wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xE0), atMost(chunk, 0x9F)));
        wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xED), atLeast(chunk, 0xA0)));
        wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xF0), atMost(chunk, 0x8F)));
        wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xF4), atLeast(chunk, 0x90)));
    }
    const unsigned fourByteLeads =
        longLeads != 0 ? static_cast<unsigned>(_mm_movemask_epi8(atLeast(chunk, 0xF0))) : 0;
    wrong = _mm_or_si128(wrong, _mm_xor_si128(result.continuation, wanted));
    result.wellFormed = _mm_movemask_epi8(wrong) == 0;
    result.longLead = (longLeads & 0xC000) != 0 || (fourByteLeads & 0xE000) != 0;
    result.pending = (leads & 0x8000) != 0 || result.longLead;
    // After D0 or D1 (D0 with its last bit ignored), and 0x40 more after D1.
    const __m128i afterLetterLead =
        equal(_mm_and_si128(one, _mm_set1_epi8(static_cast<char>(0xFE))), 0xD0);
    result.code = _mm_or_si128(_mm_and_si128(afterLetterLead, chunk),
                               _mm_and_si128(equal(one, 0xD1), _mm_set1_epi8(0x40)));
    return result;
}

// The continuation bytes that the byte-wide tallies hold.
std::uint64_t tallied(__m128i tallies) {
    const __m128i sums = _mm_sad_epu8(tallies, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

}  // namespace

// The continuation bytes of whole chunks, sixteen at a time.
std::uint64_t utf8ContinuationBytes(const char* data, std::size_t size) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < size;) {
        __m128i tallies = _mm_setzero_si128();  // per byte lane: 255 chunks at most
        const std::size_t end = std::min(size, i + std::size_t{255} * 16);
        for (; i < end; i += 16) {
            tallies = _mm_sub_epi8(tallies, continuations(load(data + i)));
        }
        total += tallied(tallies);
    }
    return total;
}

Utf8Stretch countUtf8ChunksSse2(const char* data, std::size_t size, char* codes) {
    std::size_t checked = 0;   // ends between characters
    std::size_t examined = 0;  // well formed, a sequence perhaps running on past it
    std::uint64_t continuations = 0;
    __m128i tallies = _mm_setzero_si128();  // per byte lane: 255 chunks at most
    unsigned inTallies = 0;
    __m128i previous = _mm_setzero_si128();
    bool longLead = false;
    for (std::size_t i = 0; i + 16 <= size; i += 16) {
        const __m128i chunk = load(data + i);
        const Chunk seen = examine(chunk, previous, longLead);
        if (!seen.wellFormed) {
            break;
        }
        // No two letter codes are neighbours (a letter's first byte is no
        // continuation), so each pair of bytes keeps its code in one: half
        // the bytes for the count.
        const __m128i paired = _mm_and_si128(_mm_or_si128(seen.code, _mm_srli_epi16(seen.code, 8)),
                                             _mm_set1_epi16(0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(codes + i / 2),
                         _mm_packus_epi16(paired, paired));
        // The characters in the same pass: the bytes that are no continuation.
        tallies = _mm_sub_epi8(tallies, seen.continuation);
        if (++inTallies == 255) {
            continuations += tallied(tallies);
            tallies = _mm_setzero_si128();
            inTallies = 0;
        }
        previous = chunk;
        longLead = seen.longLead;
        examined = i + 16;
        if (!seen.pending) {
            checked = i + 16;
        }
    }
    continuations += tallied(tallies) - utf8ContinuationBytes(data + checked, examined - checked);
    return {checked, checked - continuations};
}

Utf8Stretch countUtf8Chunks(const char* data, std::size_t size, char* codes) {
#ifdef LETTERFREQ_HAVE_AVX2
    if (activeKernel() == Kernel::avx2) {
        return countUtf8ChunksAvx2(data, size, codes);
    }
#endif
    return countUtf8ChunksSse2(data, size, codes);
}
#else
Utf8Stretch countUtf8Chunks(const char*, std::size_t, char*) {
    return {};
}
#endif
