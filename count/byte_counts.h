// How often each of the 256 byte values occurs in a text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using ByteCounts = std::array<std::uint64_t, 256>;

// Pairs of bytes counted in one table (or one increment per byte, the
// scalar kernel and the reference: see kernel.h).
ByteCounts countBytes(std::span<const char> text);

// The fast count over a text that comes in blocks: the counts of the blocks
// added up, with the pair table kept between them.
class ByteCounter {
  public:
    ByteCounter();
    void add(std::span<const char> block);
    ByteCounts counts() const;
    // Back to no bytes, keeping its memory.
    void clear();

  private:
    void fold();

    std::vector<std::uint32_t> pairs_;
    ByteCounts counts_{};
    std::size_t inPairs_ = 0;  // bytes counted into pairs_ since it was last folded
};
