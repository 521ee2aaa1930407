#include "utf8_counter.h"

#include <algorithm>
#include <bit>

#include "encoding.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LETTERFREQ_HAVE_SSE2 1
#endif

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kIllFormed = 0xFFFD;

// The letter codes of the fast count: the last byte of a two-byte sequence
// led by 0xD0 as it is (0x80..0xBF), led by 0xD1 plus 0x40 (0xC0..0xFF),
// and 0 for everything else. The Cyrillic letters are all such sequences.
std::uint8_t letterOfCode(unsigned code) {
    const char32_t codePoint = code >= 0xC0 ? 0x440 + (code - 0xC0) : 0x400 + (code - 0x80);
    return code >= 0x80 ? letterOfCodePoint(codePoint) : kNotALetter;
}

}  // namespace

void Utf8Decoder::character(char32_t codePoint, LetterCounts& counts) {
    const bool first = atStart_;
    atStart_ = false;
    if (first && codePoint == kByteOrderMark) {
        return;
    }
    ++counts.characters;
    const std::uint8_t letter = letterOfCodePoint(codePoint);
    if (letter != kNotALetter) {
        ++counts.counts[letter];
    }
}

void Utf8Decoder::step(unsigned char byte, LetterCounts& counts) {
    if (needed_ > 0) {
        if (byte >= lower_ && byte <= upper_) {
            codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
            lower_ = 0x80;
            upper_ = 0xBF;
            if (--needed_ == 0) {
                character(codePoint_, counts);
            }
            return;
        }
        // The sequence so far is one ill-formed character; the byte starts anew.
        needed_ = 0;
        lower_ = 0x80;
        upper_ = 0xBF;
        character(kIllFormed, counts);
    }
    if (byte < 0x80) {
        character(byte, counts);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        needed_ = 1;
        codePoint_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        needed_ = 2;
        codePoint_ = byte & 0x0F;
        lower_ = byte == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        upper_ = byte == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        needed_ = 3;
        codePoint_ = byte & 0x07;
        lower_ = byte == 0xF0 ? 0x90 : 0x80;  // no overlong forms
        upper_ = byte == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        character(kIllFormed, counts);  // a lone continuation, C0, C1, F5..FF
    }
}

void Utf8Decoder::feed(std::span<const char> bytes, LetterCounts& counts) {
    for (const char c : bytes) {
        step(static_cast<unsigned char>(c), counts);
    }
}

void Utf8Decoder::finish(LetterCounts& counts) {
    if (needed_ > 0) {
        needed_ = 0;
        lower_ = 0x80;
        upper_ = 0xBF;
        character(kIllFormed, counts);
    }
}

LetterCounts countUtf8Reference(std::span<const char> text) {
    LetterCounts counts;
    Utf8Decoder decoder;
    decoder.feed(text, counts);
    decoder.finish(counts);
    return counts;
}

Utf8Counter::Utf8Counter() = default;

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

// A chunk is well formed when each byte is a continuation exactly where a
// lead one to three bytes before it wants one, no byte is one that UTF-8
// never has, and the second bytes after E0, ED, F0 and F4 are in their
// narrower ranges. Returns true when it is; `pending` then says whether a
// sequence runs on past its end.
bool wellFormed(__m128i chunk, __m128i previous, bool& pending) {
    const __m128i one = before<1>(chunk, previous);
    const __m128i two = before<2>(chunk, previous);
    const __m128i three = before<3>(chunk, previous);
    const __m128i wanted =
        _mm_or_si128(atLeast(one, 0xC0), _mm_or_si128(atLeast(two, 0xE0), atLeast(three, 0xF0)));
    __m128i wrong = _mm_xor_si128(continuations(chunk), wanted);
    wrong = _mm_or_si128(
        wrong,
        _mm_or_si128(atLeast(chunk, 0xF5),
                     equal(_mm_and_si128(chunk, _mm_set1_epi8(static_cast<char>(0xFE))), 0xC0)));
    wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xE0), atMost(chunk, 0x9F)));
    wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xED), atLeast(chunk, 0xA0)));
    wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xF0), atMost(chunk, 0x8F)));
    wrong = _mm_or_si128(wrong, _mm_and_si128(equal(one, 0xF4), atLeast(chunk, 0x90)));
    // A lead in the last three bytes that wants bytes beyond the chunk.
    const unsigned leads2 = static_cast<unsigned>(_mm_movemask_epi8(atLeast(chunk, 0xC0)));
    const unsigned leads3 = static_cast<unsigned>(_mm_movemask_epi8(atLeast(chunk, 0xE0)));
    const unsigned leads4 = static_cast<unsigned>(_mm_movemask_epi8(atLeast(chunk, 0xF0)));
    pending = (leads2 & 0x8000) != 0 || (leads3 & 0xC000) != 0 || (leads4 & 0xE000) != 0;
    return _mm_movemask_epi8(wrong) == 0;
}

}  // namespace

// Counts the longest stretch at the start of `text` that is well formed in
// whole chunks and ends between characters; returns its length.
std::size_t Utf8Counter::countWellFormed(std::span<const char> text) {
    const char* data = text.data();
    std::size_t checked = 0;  // ends between characters
    __m128i previous = _mm_setzero_si128();
    for (std::size_t i = 0; i + 16 <= text.size(); i += 16) {
        const __m128i chunk = load(data + i);
        bool pending = false;
        if (!wellFormed(chunk, previous, pending)) {
            break;
        }
        previous = chunk;
        if (!pending) {
            checked = i + 16;
        }
    }
    // The characters are the bytes that are no continuation; each letter's
    // code sits at its last byte.
    codes_.resize(checked);
    std::size_t continuationBytes = 0;
    previous = _mm_setzero_si128();
    const __m128i d0 = _mm_set1_epi8(static_cast<char>(0xD0));
    const __m128i d1 = _mm_set1_epi8(static_cast<char>(0xD1));
    for (std::size_t i = 0; i < checked; i += 16) {
        const __m128i chunk = load(data + i);
        const __m128i one = before<1>(chunk, previous);
        const __m128i afterD0 = _mm_cmpeq_epi8(one, d0);
        const __m128i afterD1 = _mm_cmpeq_epi8(one, d1);
        const __m128i code =
            _mm_or_si128(_mm_and_si128(afterD0, chunk),
                         _mm_and_si128(afterD1, _mm_add_epi8(chunk, _mm_set1_epi8(0x40))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(codes_.data() + i), code);
        continuationBytes += static_cast<std::size_t>(
            std::popcount(static_cast<unsigned>(_mm_movemask_epi8(continuations(chunk)))));
        previous = chunk;
    }
    letterCodes_.add(codes_);
    counts_.characters += checked - continuationBytes;
    return checked;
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
    while (!block.empty()) {
        if (decoder_.atBoundary() && !decoder_.atStart()) {
            const std::size_t counted = countWellFormed(block);
            block = block.subspan(counted);
            if (counted > 0) {
                continue;
            }
        }
        const std::span<const char> stretch = block.first(std::min(block.size(), kDecoderStretch));
        decoder_.feed(stretch, counts_);
        block = block.subspan(stretch.size());
    }
}

LetterCounts Utf8Counter::finish() {
    decoder_.finish(counts_);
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
