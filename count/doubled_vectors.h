// The chunk of the UTF-8 check (utf8_chunks_check.h): included, as that
// header is, into a kernel's anonymous namespace with
// LETTERFREQ_CHUNK_TARGET the target attribute of its vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

// Two vectors of one kernel as one chunk: the masks' work (a bit a byte,
// in a general register) and the loop's are shared by twice the bytes.
template <typename V>
struct Doubled {
    struct Bytes {
        typename V::Bytes low, high;
    };
    static constexpr std::size_t kWidth = 2 * V::kWidth;
    using Mask = std::conditional_t<kWidth == 64, std::uint64_t, std::uint32_t>;

    LETTERFREQ_CHUNK_TARGET static Bytes load(const char* p) {
        return {V::load(p), V::load(p + V::kWidth)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes zero() { return {V::zero(), V::zero()}; }
    LETTERFREQ_CHUNK_TARGET static Bytes splat(unsigned char value) {
        return {V::splat(value), V::splat(value)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes equal(Bytes a, Bytes b) {
        return {V::equal(a.low, b.low), V::equal(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes max(Bytes a, Bytes b) {
        return {V::max(a.low, b.low), V::max(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes min(Bytes a, Bytes b) {
        return {V::min(a.low, b.low), V::min(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes both(Bytes a, Bytes b) {
        return {V::both(a.low, b.low), V::both(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes either(Bytes a, Bytes b) {
        return {V::either(a.low, b.low), V::either(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes differ(Bytes a, Bytes b) {
        return {V::differ(a.low, b.low), V::differ(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Bytes greater(Bytes a, Bytes b) {
        return {V::greater(a.low, b.low), V::greater(a.high, b.high)};
    }
    LETTERFREQ_CHUNK_TARGET static Mask mask(Bytes bytes) {
        return static_cast<Mask>(V::mask(bytes.low)) | static_cast<Mask>(V::mask(bytes.high))
                                                           << V::kWidth;
    }
    template <int n>
    LETTERFREQ_CHUNK_TARGET static Bytes before(Bytes chunk, Bytes previous) {
        return {V::template before<n>(chunk.low, previous.high),
                V::template before<n>(chunk.high, chunk.low)};
    }
    LETTERFREQ_CHUNK_TARGET static void storePairCodes(char* out, Bytes code) {
        V::storePairCodes(out, code.low);
        V::storePairCodes(out + V::kWidth / 2, code.high);
    }
};

}  // namespace
