// The UTF-8 count in pairs on AVX-512's 64-byte vectors (BW, VBMI, VBMI2),
// in a build for plain x86-64: every function here carries
// LETTERFREQ_AVX512. The check is made on masks, a bit a byte, and only the
// letters' codes are kept, packed side by side (vpcompressb) and then
// counted two at a time. The AVX2 kernel keeps a code's place for each two
// bytes, letter or not, and moves each code between vectors and registers;
// this one takes a third less time (bench/README.md).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_counts.h"
#include "simd.h"
#include "utf8_chunks.h"

#ifdef LETTERFREQ_HAVE_AVX512
namespace {

using Mask = std::uint64_t;  // a bit a byte of a chunk
constexpr std::size_t kWidth = 64;
constexpr Mask kLast = Mask{1} << 63;

LETTERFREQ_AVX512 __m512i splat(unsigned char value) {
    return _mm512_set1_epi8(static_cast<char>(value));
}

LETTERFREQ_AVX512 Mask atLeast(__m512i bytes, unsigned char floor) {
    return _mm512_cmpge_epu8_mask(bytes, splat(floor));
}

LETTERFREQ_AVX512 Mask atMost(__m512i bytes, unsigned char ceiling) {
    return _mm512_cmple_epu8_mask(bytes, splat(ceiling));
}

LETTERFREQ_AVX512 Mask equalTo(__m512i bytes, unsigned char value) {
    return _mm512_cmpeq_epi8_mask(bytes, splat(value));
}

// The chunk's bytes moved on by `n`, the previous chunk's last `n` in
// front: byte k of the result is the byte n before byte k of the chunk.
template <int n>
LETTERFREQ_AVX512 __m512i before(__m512i chunk, __m512i previous) {
    // Indices 0 to 63 pick from `previous`, 64 to 127 from `chunk`.
    const __m512i ramp = _mm512_set_epi8(
        63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
        40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
        17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm512_permutex2var_epi8(previous, _mm512_add_epi8(ramp, splat(64 - n)), chunk);
}

// Whether a chunk with three- or four-byte forms or C0 or C1 in it, or
// after one whose form runs on into it, is well formed: each byte is a
// continuation exactly where a lead one to three bytes before wants one, no
// byte is one that UTF-8 never has, and the second bytes after E0, ED, F0
// and F4 are in their narrower ranges. (A chunk of ASCII and two-byte forms
// needs only the masks: see countUtf8PairsAvx512.)
LETTERFREQ_AVX512 bool wellFormedWithLongForms(__m512i chunk, __m512i previous, Mask continuation) {
    const __m512i one = before<1>(chunk, previous);
    const __m512i two = before<2>(chunk, previous);
    const __m512i three = before<3>(chunk, previous);
    const Mask wanted = atLeast(one, 0xC0) | atLeast(two, 0xE0) | atLeast(three, 0xF0);
    const Mask wrong =
        equalTo(_mm512_and_si512(chunk, splat(0xFE)), 0xC0) | atLeast(chunk, 0xF5) |
        (equalTo(one, 0xE0) & atMost(chunk, 0x9F)) | (equalTo(one, 0xED) & atLeast(chunk, 0xA0)) |
        (equalTo(one, 0xF0) & atMost(chunk, 0x8F)) | (equalTo(one, 0xF4) & atLeast(chunk, 0x90));
    return (wrong | (wanted ^ continuation)) == 0;
}

// Counts the packed codes: the letters' as a block (each added as its code
// paired with no letter, 0), what that leaves in pairs (sixteen codes at a
// time), and moves the fewer than sixteen left over to the front. Returns
// how many.
LETTERFREQ_AVX512 std::size_t countCodes(char* codes, std::size_t held, std::uint32_t* pairs) {
    const ByteBlock& letters = utf8LetterCodes();
    ByteCounts counts{};
    std::size_t counted = countByteBlockAvx512(codes, held, letters, counts.data());
    for (unsigned code = 0; code < counts.size(); ++code) {
        if (letters.holds(code)) {
            pairs[code] += static_cast<std::uint32_t>(counts[code]);
        }
    }
    counted += countBytePairs(codes + counted, held - counted, pairs);
    std::memmove(codes, codes + counted, held - counted);
    return held - counted;
}

}  // namespace

// A chunk of ASCII and two-byte forms (nearly every chunk of Russian) is
// well formed when every lead wants a continuation right after it, every
// continuation has a lead right before, and no lead is C0 or C1. A letter's
// code sits at its last byte: that byte after D0, and 0x40 more after D1.
// The text is packed a piece at a time, and the piece's codes counted after
// it: the loop over the chunks calls nothing, so that its constants and
// its state stay in registers.
LETTERFREQ_AVX512 Utf8Stretch countUtf8PairsAvx512(const char* data, std::size_t size,
                                                   std::uint32_t* pairs) {
    constexpr std::size_t kPiece = kUtf8Piece;  // at most one code for two bytes
    // The fewer than sixteen left over, a piece's codes, and the last
    // store's bytes past them.
    char codes[16 + kPiece / 2 + kWidth];
    std::size_t held = 0;
    std::size_t examined = 0;
    std::uint64_t characters = 0;
    __m512i previous = _mm512_setzero_si512();
    Mask carry = 0;     // the previous chunk ends in a lead
    Mask longLead = 0;  // a three- or four-byte form runs on into this chunk
    bool stopped = false;
    while (!stopped && examined + kWidth <= size) {
        const std::size_t end = std::min(size, examined + kPiece);
        std::size_t i = examined;
        for (; i + kWidth <= end; i += kWidth) {
            const __m512i chunk = _mm512_loadu_si512(data + i);
            const Mask continuation = _mm512_cmplt_epi8_mask(chunk, splat(0xC0));  // signed
            const Mask leads = atLeast(chunk, 0xC0);
            const Mask twoByteLeads =  // C2 to DF
                _mm512_cmplt_epu8_mask(_mm512_sub_epi8(chunk, splat(0xC2)), splat(0x1E));
            if (((leads & ~twoByteLeads) | longLead) == 0) {
                if (((leads << 1) | carry) != continuation) {
                    stopped = true;
                    break;
                }
            } else {
                if (!wellFormedWithLongForms(chunk, previous, continuation)) {
                    stopped = true;
                    break;
                }
                longLead = (atLeast(chunk, 0xE0) & (kLast | kLast >> 1)) != 0 ||
                           (atLeast(chunk, 0xF0) & (kLast | kLast >> 1 | kLast >> 2)) != 0;
            }
            const __m512i one = before<1>(chunk, previous);
            const Mask letters = equalTo(_mm512_and_si512(one, splat(0xFE)), 0xD0);
            // chunk | (one's last bit << 6) & 0x40: bits a | (b & c).
            const __m512i code =
                _mm512_ternarylogic_epi32(chunk, _mm512_slli_epi16(one, 6), splat(0x40), 0xF8);
            _mm512_storeu_si512(codes + held, _mm512_maskz_compress_epi8(letters, code));
            held += static_cast<std::size_t>(_mm_popcnt_u64(letters));
            characters += kWidth - static_cast<std::uint64_t>(_mm_popcnt_u64(continuation));
            // From the byte in memory: as a mask's bit, GCC kept it in a mask
            // register spilled to the stack, a store and a load a chunk.
            carry = static_cast<unsigned char>(data[i + kWidth - 1]) >= 0xC0 ? 1 : 0;
            previous = chunk;
        }
        examined = i;
        held = countCodes(codes, held, pairs);
    }
    // The last code alone is paired with no letter (0).
    codes[held] = 0;
    for (std::size_t at = 0; at < held; at += 2) {
        ++pairs[static_cast<unsigned char>(codes[at]) |
                std::size_t{static_cast<unsigned char>(codes[at + 1])} << 8];
    }
    // A sequence that runs on past the last chunk is left to the decoder
    // whole: the stretch ends before its lead, which was counted as a
    // character (its code, at a later byte, was not).
    std::size_t checked = examined;
    if ((carry | longLead) != 0) {
        do {
            --checked;
        } while ((static_cast<unsigned char>(data[checked]) & 0xC0) == 0x80);
        --characters;
    }
    return {checked, characters};
}
#endif
