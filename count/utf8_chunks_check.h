// The UTF-8 check of the fast count, written once over the width of the
// vectors: V is the vector operations of one kernel, 16 bytes wide in
// utf8_chunks.cpp (SSE2) and 32 in utf8_chunks_avx2.cpp (AVX2). Each of the
// two includes it into its own anonymous namespace, with
// LETTERFREQ_CHUNK_TARGET the target attribute its vectors need (empty for
// SSE2, LETTERFREQ_AVX2), so that every function of the check inlines the
// operations.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "utf8_chunks.h"

namespace {

template <typename V>
struct Utf8ChunkCheck {
    using Bytes = typename V::Bytes;
    static constexpr std::size_t kWidth = V::kWidth;

    // The bits of a mask (one a byte) for the chunk's last `n` bytes.
    static constexpr unsigned lastBytes(std::size_t n) { return ~0U << (kWidth - n); }

    // Bytes at or above `floor`, unsigned.
    LETTERFREQ_CHUNK_TARGET static Bytes atLeast(Bytes bytes, unsigned char floor) {
        return V::equal(V::max(bytes, V::splat(floor)), bytes);
    }

    LETTERFREQ_CHUNK_TARGET static Bytes atMost(Bytes bytes, unsigned char ceiling) {
        return V::equal(V::min(bytes, V::splat(ceiling)), bytes);
    }

    LETTERFREQ_CHUNK_TARGET static Bytes equalTo(Bytes bytes, unsigned char value) {
        return V::equal(bytes, V::splat(value));
    }

    LETTERFREQ_CHUNK_TARGET static Bytes continuations(Bytes bytes) {
        return equalTo(V::both(bytes, V::splat(0xC0)), 0x80);
    }

    // One chunk of the fast count. It is plainly well formed when each byte
    // is a continuation exactly where a lead one to three bytes before wants
    // one, no byte is one that UTF-8 never has, and the second bytes after
    // E0, ED, F0 and F4 are in their narrower ranges. Its letter codes (see
    // letterOfCode) sit at the letters' last bytes, with 0 elsewhere.
    struct Chunk {
        Bytes code;
        Bytes continuation;  // 0xFF at each continuation byte
        bool wellFormed;
        bool pending;   // a sequence runs on past the chunk's end
        bool longLead;  // a three- or four-byte form ends in the next chunk
    };

    LETTERFREQ_CHUNK_TARGET static Chunk examine(Bytes chunk, Bytes previous,
                                                 bool previousLongLead) {
        Chunk result;
        const Bytes one = V::template before<1>(chunk, previous);
        result.continuation = continuations(chunk);
        const unsigned leads = V::mask(atLeast(chunk, 0xC0));
        const unsigned longLeads = V::mask(atLeast(chunk, 0xE0));
        Bytes wanted = atLeast(one, 0xC0);
        Bytes wrong = equalTo(V::both(chunk, V::splat(0xFE)), 0xC0);
        // Three- and four-byte forms are rare in Russian: their checks only
        // where there is one.
        if ((longLeads | static_cast<unsigned>(previousLongLead)) != 0) {
            const Bytes two = V::template before<2>(chunk, previous);
            const Bytes three = V::template before<3>(chunk, previous);
            wanted = V::either(wanted, V::either(atLeast(two, 0xE0), atLeast(three, 0xF0)));
            wrong = V::either(wrong, atLeast(chunk, 0xF5));
            wrong = V::either(wrong, V::both(equalTo(one, 0xE0), atMost(chunk, 0x9F)));
            wrong = V::either(wrong, V::both(equalTo(one, 0xED), atLeast(chunk, 0xA0)));
            wrong = V::either(wrong, V::both(equalTo(one, 0xF0), atMost(chunk, 0x8F)));
            wrong = V::either(wrong, V::both(equalTo(one, 0xF4), atLeast(chunk, 0x90)));
        }
        const unsigned fourByteLeads = longLeads != 0 ? V::mask(atLeast(chunk, 0xF0)) : 0;
        wrong = V::either(wrong, V::differ(result.continuation, wanted));
        result.wellFormed = V::mask(wrong) == 0;
        result.longLead = (longLeads & lastBytes(2)) != 0 || (fourByteLeads & lastBytes(3)) != 0;
        result.pending = (leads & lastBytes(1)) != 0 || result.longLead;
        // After D0 or D1 (D0 with its last bit ignored), and 0x40 more after D1.
        const Bytes afterLetterLead = equalTo(V::both(one, V::splat(0xFE)), 0xD0);
        result.code =
            V::either(V::both(afterLetterLead, chunk), V::both(equalTo(one, 0xD1), V::splat(0x40)));
        return result;
    }

    // The continuation bytes of whole chunks.
    LETTERFREQ_CHUNK_TARGET static std::uint64_t continuationBytes(const char* data,
                                                                   std::size_t size) {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < size;) {
            Bytes tallies = V::zero();  // per byte lane: 255 chunks at most
            const std::size_t end = std::min(size, i + std::size_t{255} * kWidth);
            for (; i < end; i += kWidth) {
                tallies = V::minus(tallies, continuations(V::load(data + i)));
            }
            total += V::sum(tallies);
        }
        return total;
    }

    LETTERFREQ_CHUNK_TARGET static Utf8Stretch count(const char* data, std::size_t size,
                                                     char* codes) {
        std::size_t checked = 0;   // ends between characters
        std::size_t examined = 0;  // well formed, a sequence perhaps running on past it
        std::uint64_t continuationCount = 0;
        Bytes tallies = V::zero();  // per byte lane: 255 chunks at most
        unsigned inTallies = 0;
        Bytes previous = V::zero();
        bool longLead = false;
        for (std::size_t i = 0; i + kWidth <= size; i += kWidth) {
            const Bytes chunk = V::load(data + i);
            const Chunk seen = examine(chunk, previous, longLead);
            if (!seen.wellFormed) {
                break;
            }
            // No two letter codes are neighbours (a letter's first byte is
            // no continuation), so each pair of bytes keeps its code in one:
            // half the bytes for the count.
            V::storePairCodes(codes + i / 2, seen.code);
            // The characters in the same pass: the bytes that are no continuation.
            tallies = V::minus(tallies, seen.continuation);
            if (++inTallies == 255) {
                continuationCount += V::sum(tallies);
                tallies = V::zero();
                inTallies = 0;
            }
            previous = chunk;
            longLead = seen.longLead;
            examined = i + kWidth;
            if (!seen.pending) {
                checked = i + kWidth;
            }
        }
        continuationCount +=
            V::sum(tallies) - continuationBytes(data + checked, examined - checked);
        return {checked, checked - continuationCount};
    }
};

}  // namespace
