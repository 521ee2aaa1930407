#include "cr_lf.h"

#include <array>
#include <bit>

#include "cr_lf_kernels.h"
#include "kernel.h"
#include "simd.h"

#ifdef LETTERFREQ_HAVE_SSE2
namespace {

// SSE2's operations for the count (cr_lf_count.h).
struct Sse2Vectors {
    using Bytes = __m128i;
    static constexpr std::size_t kWidth = 16;

    static Bytes load(const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static Bytes zero() { return _mm_setzero_si128(); }
    static Bytes splat(char value) { return _mm_set1_epi8(value); }
    static Bytes equal(Bytes a, Bytes b) { return _mm_cmpeq_epi8(a, b); }
    static Bytes both(Bytes a, Bytes b) { return _mm_and_si128(a, b); }
    static Bytes either(Bytes a, Bytes b) { return _mm_or_si128(a, b); }
    static Bytes minus(Bytes a, Bytes b) { return _mm_sub_epi8(a, b); }
    static bool any(Bytes bytes) { return _mm_movemask_epi8(bytes) != 0; }
    static std::size_t sumOfBytes(Bytes bytes) {
        const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
               static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
};

}  // namespace

#define LETTERFREQ_CR_LF_TARGET
#include "cr_lf_count.h"
#endif

namespace {

std::size_t dropCrBeforeLfScalar(const char* in, std::size_t size, char* out) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < size; ++i) {
        out[written] = in[i];
        const bool dropped = in[i] == kCr && i + 1 < size && in[i + 1] == kLf;
        written += dropped ? 0 : 1;
    }
    return written;
}

// A 0x1A ends the pass; an LF after a CR is never one.
TextEnd countCrBeforeLfToEndScalar(const char* in, std::size_t size) {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (in[i] == kEndOfText) {
            return {i, pairs};
        }
        pairs += in[i] == kCr && i + 1 < size && in[i + 1] == kLf ? 1 : 0;
    }
    return {size, pairs};
}

#ifdef LETTERFREQ_HAVE_SSE2
// Each 16-byte chunk is stored whole; a chunk holding CR LF pairs (about
// one in four in Windows text) is stored again piecewise around each CR.
// The bound keeps every unaligned load and store inside `in` and `out`.
Taken dropCrBeforeLfSse2(const char* src, std::size_t size, char* out) {
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i lf = _mm_set1_epi8(kLf);
    std::size_t i = 0;
    std::size_t written = 0;
    for (; i + 32 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 1));
        unsigned drop = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)) &
                                              _mm_movemask_epi8(_mm_cmpeq_epi8(next, lf)));
        if (drop == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), chunk);
            written += 16;
            continue;
        }
        unsigned start = 0;
        while (drop != 0) {
            const unsigned position = static_cast<unsigned>(std::countr_zero(drop));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + start)));
            written += position - start;
            start = position + 1;
            drop &= drop - 1;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + start)));
        written += 16 - start;
    }
    return {i, written};
}

// One vector a step.
Taken countCrBeforeLfToEndSse2(const char* in, std::size_t size) {
    return countCrBeforeLfInSteps<Sse2Vectors, 1>(in, size);
}
#endif

#ifdef LETTERFREQ_HAVE_AVX2
// AVX2's 64-byte steps, then SSE2's 16-byte ones on what they leave.
// (The copy stays SSE2 on every kernel: with a CR LF pair in most 32-byte
// chunks, its AVX2 form measured slower, 7.5 against 8.3 GB/s.)
Taken countCrBeforeLfToEndAvx2ThenSse2(const char* in, std::size_t size) {
    const Taken wide = countCrBeforeLfToEndAvx2(in, size);
    const Taken narrow = countCrBeforeLfToEndSse2(in + wide.taken, size - wide.taken);
    return {wide.taken + narrow.taken, wide.made + narrow.made};
}

#endif

// A kernel's part of the two passes: each takes what it can from a block's
// start, and the scalar form takes the rest. The scalar kernel's part takes
// nothing.
struct CrLfKernels {
    Taken (*drop)(const char* in, std::size_t size, char* out);
    Taken (*countToEnd)(const char* in, std::size_t size);
};

Taken dropNone(const char*, std::size_t, char*) {
    return {};
}

Taken countNone(const char*, std::size_t) {
    return {};
}

constexpr CrLfKernels kScalar = {dropNone, countNone};
#ifdef LETTERFREQ_HAVE_SSE2
constexpr CrLfKernels kSse2 = {dropCrBeforeLfSse2, countCrBeforeLfToEndSse2};
#else
constexpr CrLfKernels kSse2 = kScalar;  // never chosen: the build has no SSE2
#endif
#ifdef LETTERFREQ_HAVE_AVX2
constexpr CrLfKernels kAvx2 = {dropCrBeforeLfSse2, countCrBeforeLfToEndAvx2ThenSse2};
#else
constexpr CrLfKernels kAvx2 = kScalar;  // never chosen: the build has no AVX2
#endif

constexpr CrLfKernels kAvx512 = kAvx2;  // the CR LF count gains nothing from wider vectors

constexpr std::array<CrLfKernels, kKernels.size()> kCrLfKernels = {kScalar, kSse2, kAvx2, kAvx512};

const CrLfKernels& crLfKernels() {
    static const CrLfKernels& kernels = chosenTable(kCrLfKernels);
    return kernels;
}

}  // namespace

std::size_t dropCrBeforeLf(std::span<const char> in, char* out) {
    const Taken vector = crLfKernels().drop(in.data(), in.size(), out);
    return vector.made + dropCrBeforeLfScalar(in.data() + vector.taken, in.size() - vector.taken,
                                              out + vector.made);
}

TextEnd countCrBeforeLfToEnd(std::span<const char> in) {
    const Taken vector = crLfKernels().countToEnd(in.data(), in.size());
    const TextEnd rest =
        countCrBeforeLfToEndScalar(in.data() + vector.taken, in.size() - vector.taken);
    return {vector.taken + rest.end, vector.made + rest.pairs};
}
