// The UTF-8 check of the fast count, written once over the width of the
// vectors: V is the vector operations of one kernel, 16 bytes wide in
// utf8_chunks.cpp (SSE2) and 32 in utf8_chunks_avx2.cpp (AVX2), taken two
// at a time as one chunk (Doubled, doubled_vectors.h). Each of the
// two includes it into its own anonymous namespace, with
// LETTERFREQ_CHUNK_TARGET the target attribute its vectors need (empty for
// SSE2, LETTERFREQ_AVX2), so that every function of the check inlines the
// operations.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "doubled_vectors.h"
#include "utf8_chunks.h"

namespace {

template <typename V>
struct Utf8ChunkCheck {
    using Bytes = typename V::Bytes;
    static constexpr std::size_t kWidth = V::kWidth;

    // The bits of a mask (one a byte) for the chunk's last `n` bytes.
    using Mask = typename V::Mask;  // a bit a byte
    static constexpr Mask lastBytes(std::size_t n) { return ~Mask{0} << (kWidth - n); }
    // The bits of a mask for the whole chunk.
    static constexpr Mask kAllBytes = ~Mask{0} >> (8 * sizeof(Mask) - kWidth);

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
        const Mask leads = V::mask(atLeast(chunk, 0xC0));
        const Mask longLeads = V::mask(atLeast(chunk, 0xE0));
        Bytes wanted = atLeast(one, 0xC0);
        Bytes wrong = equalTo(V::both(chunk, V::splat(0xFE)), 0xC0);
        // Three- and four-byte forms are rare in Russian: their checks only
        // where there is one.
        if ((longLeads | static_cast<Mask>(previousLongLead)) != 0) {
            const Bytes two = V::template before<2>(chunk, previous);
            const Bytes three = V::template before<3>(chunk, previous);
            wanted = V::either(wanted, V::either(atLeast(two, 0xE0), atLeast(three, 0xF0)));
            wrong = V::either(wrong, atLeast(chunk, 0xF5));
            wrong = V::either(wrong, V::both(equalTo(one, 0xE0), atMost(chunk, 0x9F)));
            wrong = V::either(wrong, V::both(equalTo(one, 0xED), atLeast(chunk, 0xA0)));
            wrong = V::either(wrong, V::both(equalTo(one, 0xF0), atMost(chunk, 0x8F)));
            wrong = V::either(wrong, V::both(equalTo(one, 0xF4), atLeast(chunk, 0x90)));
        }
        const Mask fourByteLeads = longLeads != 0 ? V::mask(atLeast(chunk, 0xF0)) : 0;
        wrong = V::either(wrong, V::differ(result.continuation, wanted));
        result.wellFormed = V::mask(wrong) == 0;
        result.longLead = (longLeads & lastBytes(2)) != 0 || (fourByteLeads & lastBytes(3)) != 0;
        result.pending = (leads & lastBytes(1)) != 0 || result.longLead;
        result.code = letterCodes(chunk, previous);
        return result;
    }

    // The letter codes of a well-formed chunk (see letterOfCode) at the
    // letters' last bytes, 0 elsewhere: the byte after D0 or D1 (D0 with its
    // last bit ignored), and 0x40 more after D1.
    LETTERFREQ_CHUNK_TARGET static Bytes letterCodes(Bytes chunk, Bytes previous) {
        const Bytes one = V::template before<1>(chunk, previous);
        const Bytes afterLetterLead = equalTo(V::both(one, V::splat(0xFE)), 0xD0);
        return V::either(V::both(afterLetterLead, chunk),
                         V::both(equalTo(one, 0xD1), V::splat(0x40)));
    }

    // The bit of each byte in a mask: set where the byte is a continuation.
    LETTERFREQ_CHUNK_TARGET static Mask continuationMask(Bytes chunk) {
        return V::mask(V::greater(V::splat(0xC0), chunk));  // 0x80..0xBF, signed below -64
    }

    // Where a chunk holds only ASCII and two-byte forms (nearly every chunk
    // of Russian), its check is on the masks alone: every lead wants a
    // continuation right after it and every continuation a lead right
    // before. `suspect` marks the bytes that take the full check: C0, C1
    // and anything from E0.
    LETTERFREQ_CHUNK_TARGET static bool plainlyTwoByte(Bytes chunk, Mask nonAscii) {
        const Bytes suspect = V::either(V::greater(chunk, V::splat(0xDF)),
                                        equalTo(V::both(chunk, V::splat(0xFE)), 0xC0));
        return (V::mask(suspect) & nonAscii) == 0;
    }

    // The two sinks of a chunk's letter codes: written out, a byte for each
    // two bytes of text (no two letter codes are neighbours, since a
    // letter's first byte is no continuation, so each pair of bytes keeps
    // its code in one); or those bytes taken two at a time as the index of
    // a counter in a table of 65536, a chunk without a letter skipped.
    struct CodeStore {
        char* codes;
        LETTERFREQ_CHUNK_TARGET void add(std::size_t at, Bytes code) {
            V::storePairCodes(codes + at / 2, code);
        }
    };
    struct PairTable {
        std::uint32_t* pairs;
        LETTERFREQ_CHUNK_TARGET void add(std::size_t, Bytes code) {
            if (V::mask(code) == 0) {
                return;
            }
            // Stored and read back two bytes at a time, each index is one
            // load: fewer instructions than shifts out of a register.
            char paired[kWidth / 2];
            V::storePairCodes(paired, code);
            addPair(paired, std::make_index_sequence<kWidth / 4>());
        }
        template <std::size_t... k>
        void addPair(const char* paired, std::index_sequence<k...>) {
            (++pairs[indexAt(paired + 2 * k)], ...);
        }
        static std::uint16_t indexAt(const char* p) {
            std::uint16_t index = 0;
            std::memcpy(&index, p, sizeof index);
            return index;
        }
    };

    // The stretch's counting, in the same pass as its check: `Sink` takes
    // each well-formed chunk's letter codes (see utf8_chunks.h).
    template <typename Sink>
    LETTERFREQ_CHUNK_TARGET static Utf8Stretch count(const char* data, std::size_t size,
                                                     Sink& sink) {
        std::size_t examined = 0;  // well formed, a sequence perhaps running on past it
        std::uint64_t characters = 0;
        Bytes previous = V::zero();
        Mask carry = 0;         // the previous chunk ends in a two-byte form's lead
        bool longLead = false;  // a three- or four-byte form runs on into this chunk
        for (std::size_t i = 0; i + kWidth <= size; i += kWidth) {
            const Bytes chunk = V::load(data + i);
            const Mask nonAscii = V::mask(chunk);
            Mask continuation = 0;
            Bytes code = V::zero();
            if (!longLead && plainlyTwoByte(chunk, nonAscii)) {
                continuation = continuationMask(chunk);
                const Mask leads = nonAscii & ~continuation;
                if ((((leads << 1) | carry) & kAllBytes) != continuation) {
                    break;
                }
                carry = leads >> (kWidth - 1);
                if (nonAscii != 0) {
                    code = letterCodes(chunk, previous);
                }
            } else {
                const Chunk seen = examine(chunk, previous, longLead);
                if (!seen.wellFormed) {
                    break;
                }
                continuation = V::mask(seen.continuation);
                code = seen.code;
                longLead = seen.longLead;
                carry = seen.pending && !longLead ? 1 : 0;
            }
            sink.add(i, code);
            characters += kWidth - static_cast<unsigned>(std::popcount(continuation));
            previous = chunk;
            examined = i + kWidth;
        }
        // A sequence that runs on past the last chunk is left to the
        // decoder whole: the stretch ends before its lead, which was
        // counted as a character (its code, at a later byte, was not).
        std::size_t checked = examined;
        if (carry != 0 || longLead) {
            do {
                --checked;
            } while ((static_cast<unsigned char>(data[checked]) & 0xC0) == 0x80);
            --characters;
        }
        return {checked, characters};
    }
};

}  // namespace
