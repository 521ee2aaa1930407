#include "utf8_counter.h"

#include <algorithm>

#include "characters.h"
#include "kernel.h"
#include "letters.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LETTERFREQ_HAVE_SSE2 1
#endif
#ifdef LETTERFREQ_HAVE_AVX2
#include <immintrin.h>
#endif

namespace {

// The letter codes of the fast count: the last byte of a two-byte sequence
// led by 0xD0 as it is (0x80..0xBF), led by 0xD1 plus 0x40 (0xC0..0xFF).
// The Cyrillic letters are all such sequences.
std::uint8_t letterOfCode(unsigned code) {
    const char32_t codePoint = code >= 0xC0 ? 0x440 + (code - 0xC0) : 0x400 + (code - 0x80);
    return code >= 0x80 ? letterOfCodePoint(codePoint) : kNotALetter;
}

}  // namespace

void Utf8Counter::character(char32_t codePoint) {
    countCharacter(counts_, atStart_, codePoint);
}

void Utf8Counter::decode(std::span<const char> bytes) {
    decoder_.feed(bytes, [this](char32_t codePoint) { character(codePoint); });
}

// Room for the codes of a 64 KiB block from the start, so that a counting
// thread allocates nothing.
Utf8Counter::Utf8Counter() : codes_((std::size_t{1} << 15) + 16) {}

void Utf8Counter::restart(bool atTextStart) {
    decoder_ = Utf8Decoder();
    atStart_ = atTextStart;
    counts_ = LetterCounts();
    letterCodes_.clear();
}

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

// The continuation bytes of whole chunks, sixteen at a time.
std::uint64_t continuationBytes(const char* data, std::size_t size) {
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

// The stretch that the chunks took: its length, and its characters.
struct Stretch {
    std::size_t checked = 0;
    std::uint64_t characters = 0;
};

// Counts the longest stretch at the start of the text that is well formed
// in whole chunks and ends between characters, and writes its letter codes
// to `codes`, one for each two bytes. The characters are the bytes that are
// no continuation.
Stretch countChunksSse2(const char* data, std::size_t size, char* codes) {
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
    continuations += tallied(tallies) - continuationBytes(data + checked, examined - checked);
    return {checked, checked - continuations};
}

#ifdef LETTERFREQ_HAVE_AVX2
// The same checks on 32-byte chunks: see examine().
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

// As before(), across the two 16-byte lanes: each lane is shifted with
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
LETTERFREQ_AVX2 Stretch countChunksAvx2(const char* data, std::size_t size, char* codes) {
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
    continuations += tallied32(tallies) - continuationBytes(data + checked, examined - checked);
    return {checked, checked - continuations};
}
#endif

}  // namespace

std::size_t Utf8Counter::countWellFormed(std::span<const char> text) {
    if (codes_.size() < text.size() / 2 + 16) {
        codes_.resize(text.size() / 2 + 16);
    }
#ifdef LETTERFREQ_HAVE_AVX2
    const Stretch stretch = activeKernel() == Kernel::avx2
                                ? countChunksAvx2(text.data(), text.size(), codes_.data())
                                : countChunksSse2(text.data(), text.size(), codes_.data());
#else
    const Stretch stretch = countChunksSse2(text.data(), text.size(), codes_.data());
#endif
    letterCodes_.add(std::span<const char>(codes_).first(stretch.checked / 2));
    counts_.characters += stretch.characters;
    return stretch.checked;
}
#else
std::size_t Utf8Counter::countWellFormed(std::span<const char>) {
    return 0;
}
#endif

void Utf8Counter::add(std::span<const char> block) {
    // The decoder takes what the chunks cannot: the start (a byte-order
    // mark), anything not plainly well formed, sequences across the ends of
    // stretches and blocks, and the last few bytes.
    constexpr std::size_t kDecoderStretch = 64;
    constexpr std::size_t kChunkedStretch = std::size_t{64} << 10;
    while (!block.empty()) {
        if (decoder_.atBoundary() && !atStart_ && fastKernels()) {
            // A stretch at a time, so that the codes stay small and in cache
            // however large the block (a held text is one block).
            const std::size_t counted =
                countWellFormed(block.first(std::min(block.size(), kChunkedStretch)));
            block = block.subspan(counted);
            if (counted > 0) {
                continue;
            }
        }
        const std::span<const char> stretch = block.first(std::min(block.size(), kDecoderStretch));
        decode(stretch);
        block = block.subspan(stretch.size());
    }
}

LetterCounts Utf8Counter::finish() {
    decoder_.finish([this](char32_t codePoint) { character(codePoint); });
    LetterCounts counts = counts_;
    const ByteCounts codes = letterCodes_.counts();
    for (unsigned code = 0x80; code < 0x100; ++code) {
        const std::uint8_t letter = letterOfCode(code);
        if (letter != kNotALetter) {
            counts.counts[letter] += codes[code];
        }
    }
    return counts;
}
