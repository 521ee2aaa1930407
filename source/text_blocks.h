// The one step from bytes to text that every source but the held text
// shares: raw blocks in, text-mode blocks out, then the counter of the
// encoding. The buffers are made once, so that a counting thread allocates
// nothing once it runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "encoding_finder.h"
#include "encodings.h"
#include "readable.h"
#include "text_counter.h"
#include "text_mode.h"

// Small enough that the block, its decoded copy and the pair table stay in
// L2 between the read, the decoding and the count: 64 KiB took 0.40 s on
// 1 GiB where 128 KiB to 1 MiB took 0.71 s. The encoding is told from the
// first such block.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 16;
static_assert(kBlockSize == EncodingFinder::kChunk, "a block is a chunk of the detection");

// A block that is not cleared: each read fills what is used of it, and a
// thread's first touch of its pages is then its own. (A library without
// make_unique_for_overwrite, as WebAssembly's, clears it.)
inline std::unique_ptr<char[]> unclearedBlock(std::size_t size) {
#ifdef __cpp_lib_smart_ptr_for_overwrite
    return std::make_unique_for_overwrite<char[]>(size);
#else
    return std::make_unique<char[]>(size);
#endif
}

class TextModeBlocks {
  public:
    // Where the next block is read.
    std::span<char> raw() { return {raw_.get(), kBlockSize}; }
    // The text of the first `got` bytes of raw(), by the text-mode rules.
    std::span<const char> decode(std::size_t got) {
        char* text = decoded();
        return {text, decoder_.decode(raw().first(got), text)};
    }
    // The same text, counted in place where the encoding allows: raw() as
    // it stands, with the change that the rules make to its characters.
    TextModeView view(std::size_t got) {
        if (inPlace_) {
            return decoder_.view(raw().first(got));
        }
        return {decode(got), 0};
    }
    // What is held back after the last block (a CR at its very end).
    std::span<const char> finish() { return {tail_.data(), decoder_.finish(tail_.data())}; }
    // A 0x1A has ended the text.
    bool ended() const { return decoder_.ended(); }
    // For another text, or another range of one, in its encoding.
    void restart(Encoding encoding) {
        decoder_ = TextModeDecoder(encoding);
        inPlace_ = !isUtf16(encoding);
    }

  private:
    // Made at the first decode(): counting in place needs none.
    char* decoded() {
        if (decoded_.empty()) {
            decoded_.resize(kBlockSize + kTextModeSlack);
        }
        return decoded_.data();
    }

    std::unique_ptr<char[]> raw_ = unclearedBlock(kBlockSize);
    std::vector<char> decoded_;
    std::array<char, kTextModeSlack> tail_{};  // finish(): a CR unit and a lone byte at most
    TextModeDecoder decoder_;
    bool inPlace_ = true;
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
        counter.add(blocks.view(got));
    }
    counter.add(blocks.finish());
}

// A text read in order up to where its encoding is known (nothing at all
// when the encoding was given).
struct TextStart {
    Encoding encoding = Encoding::cp1251;
    bool detected = false;
    std::uint64_t plainBytes = 0;       // counted already, and held no more
    std::uint64_t plainCharacters = 0;  // what they are in the encoding
    std::vector<char> held;             // the raw bytes read after them, to be counted
};

// Reads `file` in chunks until its encoding is known. `blocks` is left in
// the text-mode state after the plain bytes, for the held ones.
TextStart readTextStart(Readable& file, EncodingChoice choice, TextModeBlocks& blocks);

// Reads until the block is full or the file ends; returns how much it read.
std::size_t readFull(Readable& file, std::span<char> block);

// Counts the held bytes of a text's start, then what `read(into)` gives.
template <typename Read>
void countFromStart(TextModeBlocks& blocks, TextCounter& counter, const TextStart& start,
                    Read&& read) {
    std::size_t served = 0;
    countBlocks(blocks, counter, [&](std::span<char> into) -> std::size_t {
        if (served < start.held.size()) {
            const std::size_t n = std::min(into.size(), start.held.size() - served);
            std::copy_n(start.held.begin() + static_cast<std::ptrdiff_t>(served), n, into.begin());
            served += n;
            return n;
        }
        return read(into);
    });
}
