// The CR LF count on AVX2's 32-byte vectors, in a build for plain x86-64:
// every function here carries LETTERFREQ_AVX2.
#include "cr_lf_kernels.h"

#include "simd.h"

#ifdef LETTERFREQ_HAVE_AVX2
namespace {

struct Avx2Vectors {
    using Bytes = __m256i;
    static constexpr std::size_t kWidth = 32;

    LETTERFREQ_AVX2 static Bytes load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    LETTERFREQ_AVX2 static Bytes zero() { return _mm256_setzero_si256(); }
    LETTERFREQ_AVX2 static Bytes splat(char value) { return _mm256_set1_epi8(value); }
    LETTERFREQ_AVX2 static Bytes equal(Bytes a, Bytes b) { return _mm256_cmpeq_epi8(a, b); }
    LETTERFREQ_AVX2 static Bytes both(Bytes a, Bytes b) { return _mm256_and_si256(a, b); }
    LETTERFREQ_AVX2 static Bytes either(Bytes a, Bytes b) { return _mm256_or_si256(a, b); }
    LETTERFREQ_AVX2 static Bytes minus(Bytes a, Bytes b) { return _mm256_sub_epi8(a, b); }
    LETTERFREQ_AVX2 static bool any(Bytes bytes) { return _mm256_movemask_epi8(bytes) != 0; }
    LETTERFREQ_AVX2 static std::size_t sumOfBytes(Bytes bytes) {
        const __m256i sums = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
        return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
               static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
               static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
               static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
};

}  // namespace

#define LETTERFREQ_CR_LF_TARGET LETTERFREQ_AVX2
#include "cr_lf_count.h"

// Two vectors, 64 bytes, a step with one test for a 0x1A in them: 0.38
// instructions a byte, where a test for each 32 took 0.53, and a search for
// the 0x1A apart from the count 0.48 with it.
LETTERFREQ_AVX2 Taken countCrBeforeLfToEndAvx2(const char* in, std::size_t size) {
    return countCrBeforeLfInSteps<Avx2Vectors, 2>(in, size);
}
#endif
