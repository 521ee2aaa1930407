// How often each of the 256 byte values occurs in a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "byte_block.h"

using ByteCounts = std::array<std::uint64_t, 256>;

// Counts pairs of adjacent bytes in one table of 65536 counters, 16 bytes
// at a time (the fast kernels' entry: see count_kernels.h). Returns how many
// bytes it took: a multiple of 16.
std::size_t countBytePairs(const char* text, std::size_t size, std::uint32_t* pairs);
// Adds the counts of a block's bytes to `counts`, 512 bytes at a time (on
// AVX-512 only: see simd.h). Returns how many bytes it took.
std::size_t countByteBlockAvx512(const char* text, std::size_t size, const ByteBlock& block,
                                 std::uint64_t* counts);

// The count of a text that comes in blocks: pairs of bytes counted in one
// table kept between the blocks, made when the first large block comes (or
// one increment per byte, for small blocks and the scalar kernel: see
// count_kernels.h).
class ByteCounter {
  public:
    ByteCounter() = default;
    // Counts only the block's bytes, the others' counts left 0: where the
    // processor can, without the pair table (see byte_block.h).
    explicit ByteCounter(const ByteBlock& wanted) : wanted_(wanted) {}

    // Smaller blocks (a small file's text) are counted a byte at a time:
    // the pair table of 256 KiB would cost more to clear and fold than it
    // saves.
    static constexpr std::size_t kPairsFrom = std::size_t{16} << 10;

    void add(std::span<const char> block);
    // The pair table, for a kernel of its own to count a block of `bytes`
    // into, adding at most one to a counter for each two of them.
    std::uint32_t* pairsFor(std::size_t bytes);
    ByteCounts counts() const;
    // Back to no bytes, keeping its memory.
    void clear();
    // Claims now what counting large blocks would claim later.
    void reserve();
    // Claims the pair table now, for a kernel that will count into it.
    void reservePairs();

  private:
    void fold();

    std::optional<ByteBlock> wanted_;
    std::vector<std::uint32_t> pairs_;  // empty until a large block comes
    ByteCounts counts_{};
    std::size_t inPairs_ = 0;  // bytes counted into pairs_ since it was last folded
};
