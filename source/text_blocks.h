// The one step from bytes to text that every source but the held text
// shares: raw blocks in, text-mode blocks out, then the counter of the
// encoding. The buffers are made once, so that a counting thread allocates
// nothing once it runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "encoding_finder.h"
#include "encodings.h"
#include "read_progress.h"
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
    // The text of `bytes` (raw(), or a block of the file mapped), by the
    // text-mode rules.
    std::span<const char> decode(std::span<const char> bytes) {
        char* text = decoded();
        return {text, decoder_.decode(bytes, text)};
    }
    // The same, written to `out`, which has room for bytes.size() +
    // kTextModeSlack bytes; returns how many.
    std::size_t decodeInto(std::span<const char> bytes, char* out) {
        return decoder_.decode(bytes, out);
    }
    // The same text, counted in place where the encoding allows: the bytes
    // as they stand, with the change that the rules make to its characters.
    TextModeView view(std::span<const char> bytes) {
        if (inPlace_) {
            return decoder_.view(bytes);
        }
        return {decode(bytes), 0};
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

// What a read gave: the count of the bytes it put into the block, or bytes
// of its own that it points to (a mapped file's, or ones held already).
inline std::span<const char> bytesGiven(std::span<char> block, std::size_t got) {
    return block.first(got);
}
inline std::span<const char> bytesGiven(std::span<char>, std::span<const char> bytes) {
    return bytes;
}

// The one read loop of every source: what `read(into)` gives (the bytes
// read, as a count of those put into `into` or as bytes of its own; none at
// the end), a block at a time, until the reads or the text end.
// `sink.take(blocks, bytes)` takes each block's text by the text-mode rules
// (counted in place, or decoded where it is to be kept); `sink.end(tail)`
// what the rules held back after the last block (a CR at its very end).
template <typename Read, typename Sink>
void readBlocks(TextModeBlocks& blocks, Read&& read, Sink& sink) {
    while (!blocks.ended()) {
        const std::span<const char> bytes = bytesGiven(blocks.raw(), read(blocks.raw()));
        if (bytes.empty()) {
            break;
        }
        sink.take(blocks, bytes);
    }
    sink.end(blocks.finish());
}

// The sink of the sources that count as they read.
struct CountedBlocks {
    TextCounter& counter;
    void take(TextModeBlocks& blocks, std::span<const char> bytes) {
        counter.add(blocks.view(bytes));
    }
    void end(std::span<const char> tail) { counter.add(tail); }
};

// A text read in order up to where its encoding is known (nothing at all
// when the encoding was given).
struct TextStart {
    Encoding encoding = Encoding::cp1251;
    bool detected = false;
    // Read before the encoding was known: counted in plainCharacters and
    // dropped, or handed to the source's `keep` (plainCharacters then 0).
    std::uint64_t plainBytes = 0;
    std::uint64_t plainCharacters = 0;
    std::vector<char> held;  // the raw bytes read after them, to be counted
};

// Where a source that keeps its text puts the plain bytes of its start
// (see EncodingFinder::plainBytes), raw, as they are read.
using PlainBytes = std::function<void(std::span<const char>)>;

// Reads `file` in chunks until its encoding is known. `blocks` is left in
// the text-mode state after the plain bytes, for the held ones. The plain
// bytes are counted and dropped, or given to `keep` (then the source
// decodes them, and their count stays 0).
TextStart readTextStart(Readable& file, EncodingChoice choice, TextModeBlocks& blocks,
                        const PlainBytes& keep = {});

// Reads until the block is full or the file ends; returns how much it read.
std::size_t readFull(Readable& file, std::span<char> block);

// Reads of `file`, or of its range `mapping` where one is given, that count
// the bytes in `bytesRead` and report it after each, of `size` (0 when
// unknown).
inline auto reportedReads(Readable& file, std::uint64_t& bytesRead, std::uint64_t size,
                          const ReadProgress& progress, MappedRange* mapping = nullptr) {
    return [&file, &bytesRead, size, &progress, mapping](std::span<char> into) {
        const std::span<const char> bytes =
            mapping != nullptr ? mapping->next(into.size()) : bytesGiven(into, file.read(into));
        bytesRead += bytes.size();
        if (progress) {
            progress(bytesRead, size);
        }
        return bytes;
    };
}

// A read that gives `held` first (the raw bytes of a text's start that its
// detection has read), in place, then what `read(into)` gives.
template <typename Read>
auto heldFirst(std::span<const char> held, Read read) {
    return [held, read = std::move(read)](std::span<char> into) mutable -> std::span<const char> {
        if (!held.empty()) {
            const std::span<const char> first = held.first(std::min(into.size(), held.size()));
            held = held.subspan(first.size());
            return first;
        }
        return bytesGiven(into, read(into));
    };
}
