// A Readable as a stream buffer for the JSON parser, block by block, with
// each long run of blanks between values cut short, and strings no longer
// than letterfreq writes: the parser keeps every blank it skips until the
// next value, and a whole string before it is handed on, so that a
// document of a gigabyte of blanks, or one string, took a gigabyte or
// more. A read error leaves the parser as the ReadFailure it is, and a
// string too long as a BadDocument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <vector>

#include "readable.h"

class JsonInput : public std::streambuf {
  public:
    // Blanks kept of a run between values; the rest are dropped.
    static constexpr std::size_t kBlanksKept = 64;
    // Far past any name that opens a file (Windows' longest path is 32,767
    // UTF-16 units, 98 KB in UTF-8).
    static constexpr std::size_t kLongestString = std::size_t{1} << 20;

    explicit JsonInput(Readable& input) : input_(input) {}

    // Whether the parser has asked for more than the input holds.
    bool ended() const { return ended_; }
    // The place in the input, counted from 1, of the parser's place counted
    // in what it was given, in the block that it reads (or at the end).
    std::uint64_t inputPosition(std::uint64_t given) const;

  protected:
    int_type underflow() override;

  private:
    // Cuts the blanks past kBlanksKept out of the first `got` bytes of the
    // block: how many bytes are left.
    std::size_t keptOf(std::size_t got);

    // Blanks dropped in the block, before what it gives from `at` on.
    struct Dropped {
        std::uint64_t at;     // counted in what the parser is given
        std::uint64_t total;  // all dropped up to there, earlier blocks' too
    };

    Readable& input_;
    std::array<char, 1 << 16> block_{};
    bool ended_ = false;
    bool inString_ = false;
    bool escaped_ = false;
    std::size_t blanks_ = 0;       // of the run that the block ends in
    std::size_t stringBytes_ = 0;  // of the string that the block ends in
    std::uint64_t read_ = 0;       // of the input, before the block
    std::uint64_t given_ = 0;      // before the block
    std::uint64_t droppedBefore_ = 0;
    std::vector<Dropped> dropped_;
};
