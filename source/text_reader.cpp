#include "text_reader.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "encoding_finder.h"
#include "text_blocks.h"
#include "text_mode.h"

namespace {

// The dialogue reads in kBlockSize blocks too: small enough that the
// kernel's copy lands in a block still in L2 after the huge-page zeroing of
// the text has gone through the cache: on 1 GiB, 64 KiB blocks took 0.52 to
// 0.60 s (0.17 to 0.26 s in the kernel), 128 KiB ones 0.87 to 0.96 s (0.52
// to 0.63 s in the kernel); 32 KiB no better.

// A text of unknown size grows by an eighth, and by at least this: few
// system calls, and little claimed beyond what the text holds.
constexpr std::size_t kMinimumGrowth = std::size_t{32} << 20;

// The text leaves an eighth of the memory it could have (what is available
// now and what it holds) to the system and other programs, so that an
// endless input such as /dev/zero ends with a message long before the
// machine starts to swap.
bool affordable(const TextBuffer& text, std::size_t bytes, const MemoryGauge& available) {
    if (bytes < kLargeBlockThreshold) {
        return true;  // not worth asking the system about
    }
    const std::optional<std::uint64_t> free = available();
    const std::uint64_t more = bytes - text.capacity();
    return !free || more + (*free + text.capacity()) / 8 <= *free;
}

bool tryReserve(TextBuffer& text, std::size_t bytes, const MemoryGauge& available) {
    if (!affordable(text, bytes, available)) {
        return false;
    }
    try {
        text.reserve(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Room for `needed` characters: a generous step where it can be had, else
// just what is needed.
void makeRoom(TextBuffer& text, std::size_t needed, const MemoryGauge& available) {
    if (needed <= text.capacity()) {
        return;
    }
    const std::size_t step = std::max(text.capacity() / 8, kMinimumGrowth);
    const std::size_t generous =
        text.capacity() > static_cast<std::size_t>(-1) - step ? needed : text.capacity() + step;
    if (!tryReserve(text, std::max(needed, generous), available) &&
        !tryReserve(text, needed, available)) {
        throw std::bad_alloc();
    }
}

// Where the encoding is not given: the raw bytes of the text's start, read
// in chunks into the text until the encoding is known; returns how many.
template <typename Reported>
std::size_t readStart(Readable& file, EncodingChoice choice, TextBuffer& text, Encoding& encoding,
                      const MemoryGauge& available, std::uint64_t& bytesRead,
                      const Reported& reported) {
    EncodingFinder finder(choice);
    std::size_t length = 0;
    while (!finder.known()) {
        makeRoom(text, length + EncodingFinder::kChunk + kTextModeSlack, available);
        const std::size_t got =
            readFull(file, std::span(text.data() + length, EncodingFinder::kChunk));
        if (got == 0) {
            finder.finish();
            break;
        }
        finder.offer(std::span<const char>(text.data() + length, got));
        length += got;
        text.resize(length);  // what the text holds stays when it grows
        bytesRead += got;
        reported(bytesRead);
    }
    encoding = finder.encoding();
    return length;
}

// The text-mode rules over raw bytes held in the text, in place: no more
// comes out than has gone in, so what is written never reaches what is
// still to be read.
std::size_t decodeInPlace(TextModeDecoder& decoder, char* text, std::size_t length) {
    std::vector<char> decoded(kBlockSize + kTextModeSlack);
    std::size_t written = 0;
    for (std::size_t at = 0; at < length && !decoder.ended(); at += kBlockSize) {
        const std::size_t piece = std::min(kBlockSize, length - at);
        const std::size_t got = decoder.decode(std::span(text + at, piece), decoded.data());
        std::copy_n(decoded.data(), got, text + written);
        written += got;
    }
    return written;
}

}  // namespace

HeldText readText(Readable& file, EncodingChoice choice, const ReadProgress& progress,
                  const MemoryGauge& available) {
    HeldText held;
    TextBuffer& text = held.text;
    std::size_t blockSize = kBlockSize;
    const std::optional<std::uint64_t> size = file.size();
    if (size) {
        // The text is never longer than the file, and usually as long: claim
        // it at once where that works. Where it does not, the text may still
        // be short (a 0x1A early on), and grows as it is read.
        if (*size < static_cast<std::uint64_t>(-1) / 2) {
            tryReserve(text, static_cast<std::size_t>(*size) + kTextModeSlack, available);
        }
        blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, *size + 1));
    }
    const auto reported = [&](std::uint64_t bytesRead) {
        if (progress) {
            progress(bytesRead, size.value_or(0));
        }
    };
    std::uint64_t bytesRead = 0;
    std::size_t length =
        readStart(file, choice, text, held.encoding, available, bytesRead, reported);
    TextModeDecoder decoder(held.encoding);
    length = decodeInPlace(decoder, text.data(), length);
    text.resize(length);
    std::vector<char> block(blockSize);
    while (!decoder.ended()) {
        const std::size_t got = file.read(block);
        if (got == 0) {
            break;
        }
        makeRoom(text, length + got + kTextModeSlack, available);
        length += decoder.decode(std::span(block).first(got), text.data() + length);
        text.resize(length);
        bytesRead += got;
        reported(bytesRead);
    }
    makeRoom(text, length + kTextModeSlack, available);
    length += decoder.finish(text.data() + length);
    text.resize(length);
    return held;
}
