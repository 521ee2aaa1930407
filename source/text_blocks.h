// The one step from bytes to text that every source but the held text
// shares: raw blocks in, text-mode blocks out, then the counter of the
// encoding. The buffers are made once, so that a counting thread allocates
// nothing once it runs.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "encodings.h"
#include "text_counter.h"
#include "text_mode.h"

// Small enough that the block, its decoded copy and the pair table stay in
// L2 between the read, the decoding and the count: 64 KiB took 0.40 s on
// 1 GiB where 128 KiB to 1 MiB took 0.71 s. The encoding is told from the
// first such block.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 16;

class TextModeBlocks {
  public:
    TextModeBlocks() : raw_(kBlockSize), text_(kBlockSize + 1) {}

    // Where the next block is read.
    std::span<char> raw() { return raw_; }
    // The text of the first `got` bytes of raw(), by the text-mode rules.
    std::span<const char> decode(std::size_t got) {
        return std::span<const char>(text_).first(
            decoder_.decode(std::span<const char>(raw_).first(got), text_.data()));
    }
    // What is held back after the last block (a CR at its very end).
    std::span<const char> finish() {
        return std::span<const char>(text_).first(decoder_.finish(text_.data()));
    }
    // A 0x1A has ended the text.
    bool ended() const { return decoder_.ended(); }
    // For another text, or another range of one.
    void restart() { decoder_ = TextModeDecoder(); }

  private:
    std::vector<char> raw_;
    std::vector<char> text_;
    TextModeDecoder decoder_;
};

// Counts what `read(into)` gives (its byte count, 0 at the end) until the
// reads or the text end.
template <typename Read>
void countBlocks(TextModeBlocks& blocks, TextCounter& counter, Read&& read) {
    while (!blocks.ended()) {
        const std::size_t got = read(blocks.raw());
        if (got == 0) {
            break;
        }
        counter.add(blocks.decode(got));
    }
    counter.add(blocks.finish());
}

// The encoding given, or the one that the start of the text shows: the
// bytes up to a 0x1A, which reads the same as its text-mode form does to
// the detector (a CR is ASCII like its LF).
Encoding chooseEncoding(EncodingChoice choice, std::span<const char> start);
