#include "text_mode.h"

#include <bit>
#include <cstring>

#include "kernel.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LETTERFREQ_HAVE_SSE2 1
#endif

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfText = '\x1A';

std::size_t dropCrBeforeLfScalar(const char* in, std::size_t size, char* out) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < size; ++i) {
        out[written] = in[i];
        const bool dropped = in[i] == kCr && i + 1 < size && in[i + 1] == kLf;
        written += dropped ? 0 : 1;
    }
    return written;
}

}  // namespace

std::size_t dropCrBeforeLf(std::span<const char> in, char* out) {
    const char* src = in.data();
    const std::size_t size = in.size();
    std::size_t i = 0;
    std::size_t written = 0;
#ifdef LETTERFREQ_HAVE_SSE2
    const std::size_t vectorEnd = fastKernels() ? size : 0;
    // Each 16-byte chunk is stored whole; a chunk holding CR LF pairs (about
    // one in four in Windows text) is stored again piecewise around each CR.
    // The bound keeps every unaligned load and store inside `in` and `out`.
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i lf = _mm_set1_epi8(kLf);
    for (; i + 32 <= vectorEnd; i += 16) {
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
#endif
    return written + dropCrBeforeLfScalar(src + i, size - i, out + written);
}

std::size_t TextModeDecoder::decode(std::span<const char> block, char* out) {
    if (ended_) {
        return 0;
    }
    if (unitWidth_ == 2) {
        return decodeUnits(block, out);
    }
    if (const void* end = std::memchr(block.data(), kEndOfText, block.size())) {
        block = block.first(static_cast<std::size_t>(static_cast<const char*>(end) - block.data()));
        ended_ = true;
    }
    std::size_t written = 0;
    if (crHeld_ && (!block.empty() || ended_)) {
        crHeld_ = false;
        if (block.empty() || block.front() != kLf) {
            out[written++] = kCr;
        }
    }
    if (!ended_ && !block.empty() && block.back() == kCr) {
        crHeld_ = true;  // its successor is in the next block
        block = block.first(block.size() - 1);
    }
    return written + dropCrBeforeLf(block, out + written);
}

std::size_t TextModeDecoder::finish(char* out) {
    std::size_t written = 0;
    if (crHeld_) {
        crHeld_ = false;
        if (unitWidth_ == 2) {
            out[written++] = bigEndian_ ? '\0' : kCr;
            out[written++] = bigEndian_ ? kCr : '\0';
        } else {
            out[written++] = kCr;
        }
    }
    if (byteHeld_ && !ended_) {
        byteHeld_ = false;
        out[written++] = heldByte_;  // half a unit: the counter's to judge
    }
    return written;
}

// UTF-16, a unit at a time: rare enough that no vector path is needed.
std::size_t TextModeDecoder::decodeUnits(std::span<const char> block, char* out) {
    std::size_t written = 0;
    for (const char byte : block) {
        if (!byteHeld_) {
            heldByte_ = byte;
            byteHeld_ = true;
            continue;
        }
        byteHeld_ = false;
        const unsigned first = static_cast<unsigned char>(heldByte_);
        const unsigned second = static_cast<unsigned char>(byte);
        const unsigned unit = bigEndian_ ? (first << 8 | second) : (second << 8 | first);
        if (crHeld_) {
            crHeld_ = false;
            if (unit != static_cast<unsigned>(kLf)) {
                out[written++] = bigEndian_ ? '\0' : kCr;
                out[written++] = bigEndian_ ? kCr : '\0';
            }
        }
        if (unit == static_cast<unsigned>(kEndOfText)) {
            ended_ = true;
            return written;
        }
        if (unit == static_cast<unsigned>(kCr)) {
            crHeld_ = true;
            continue;
        }
        out[written++] = heldByte_;
        out[written++] = byte;
    }
    return written;
}
