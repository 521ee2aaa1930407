// A Readable as a stream buffer, block by block, for a parser that reads
// streams; a read error leaves the parser as the ReadFailure it is.
#pragma once

#include <array>
#include <streambuf>

#include "readable.h"

class ReadableBuffer : public std::streambuf {
  public:
    explicit ReadableBuffer(Readable& input) : input_(input) {}

    // Whether the parser has asked for more than the input holds.
    bool ended() const { return ended_; }

  protected:
    int_type underflow() override {
        const std::size_t got = input_.read(block_);
        if (got == 0) {
            ended_ = true;
            return traits_type::eof();
        }
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    Readable& input_;
    std::array<char, 1 << 16> block_{};
    bool ended_ = false;
};
