#include "text_reader.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "text_mode.h"

namespace {

// Small enough that the kernel's copy lands in a block still in L2 after
// the huge-page zeroing of the text has gone through the cache: on 1 GiB,
// 64 KiB blocks took 0.52 to 0.60 s (0.17 to 0.26 s in the kernel), 128 KiB
// ones 0.87 to 0.96 s (0.52 to 0.63 s in the kernel); 32 KiB no better.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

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

}  // namespace

TextBuffer readText(Readable& file, const ReadProgress& progress, const MemoryGauge& available) {
    TextBuffer text;
    std::size_t blockSize = kBlockSize;
    const std::optional<std::uint64_t> size = file.size();
    if (size) {
        // The text is never longer than the file, and usually as long: claim
        // it at once where that works. Where it does not, the text may still
        // be short (a 0x1A early on), and grows as it is read.
        if (*size < static_cast<std::uint64_t>(-1) / 2) {
            tryReserve(text, static_cast<std::size_t>(*size) + 1, available);
        }
        blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, *size + 1));
    }
    std::vector<char> block(blockSize);
    TextModeDecoder decoder;
    std::size_t length = 0;
    std::uint64_t bytesRead = 0;
    while (!decoder.ended()) {
        const std::size_t got = file.read(block);
        if (got == 0) {
            break;
        }
        makeRoom(text, length + got + 1, available);
        length += decoder.decode(std::span(block).first(got), text.data() + length);
        bytesRead += got;
        if (progress) {
            progress(bytesRead, size.value_or(0));
        }
    }
    makeRoom(text, length + 1, available);
    length += decoder.finish(text.data() + length);
    text.resize(length);
    return text;
}
