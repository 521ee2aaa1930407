#include "text_reader.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "encoding_finder.h"
#include "text_blocks.h"
#include "text_mode.h"

namespace {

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

// The read loop's sink for the dialogue: each block decoded straight into
// the text, which grows as it needs.
class HeldBlocks {
  public:
    HeldBlocks(TextBuffer& text, const MemoryGauge& available)
        : text_(text), available_(available) {}

    void take(TextModeBlocks& blocks, std::span<const char> bytes) {
        makeRoom(text_, text_.size() + bytes.size() + kTextModeSlack, available_);
        text_.resize(text_.size() + blocks.decodeInto(bytes, text_.data() + text_.size()));
    }
    void end(std::span<const char> tail) {
        makeRoom(text_, text_.size() + tail.size(), available_);
        std::copy(tail.begin(), tail.end(), text_.data() + text_.size());
        text_.resize(text_.size() + tail.size());
    }

  private:
    TextBuffer& text_;
    const MemoryGauge& available_;
};

}  // namespace

HeldText readText(Readable& file, EncodingChoice choice, const ReadProgress& progress,
                  const MemoryGauge& available) {
    HeldText held;
    TextBuffer& text = held.text;
    const std::optional<std::uint64_t> size = file.size();
    // The text is never longer than the file, and usually as long: claim it
    // at once where that works. Where it does not, the text may still be
    // short (a 0x1A early on), and grows as it is read.
    if (size && *size < static_cast<std::uint64_t>(-1) / 2) {
        tryReserve(text, static_cast<std::size_t>(*size) + kTextModeSlack, available);
    }
    std::uint64_t bytesRead = 0;
    auto fromFile = reportedReads(file, bytesRead, size.value_or(0), progress);
    // The plain bytes of the start wait, raw, at the text's start for the
    // encoding that tells how they read.
    TextModeBlocks blocks;
    const TextStart start = readTextStart(file, choice, blocks, [&](std::span<const char> raw) {
        makeRoom(text, text.size() + raw.size() + kTextModeSlack, available);
        std::copy(raw.begin(), raw.end(), text.data() + text.size());
        text.resize(text.size() + raw.size());
        bytesRead += raw.size();
        if (progress) {
            progress(bytesRead, size.value_or(0));
        }
    });
    held.encoding = start.encoding;
    blocks.restart(start.encoding);
    bytesRead += start.held.size();
    // Then they go through the loop as read again: each block is copied out
    // before its text is written, and the text never runs ahead of the
    // bytes read, so what is written never reaches what is still to come.
    const std::size_t plain = text.size();
    std::size_t replayed = 0;
    auto rest = heldFirst(start.held, fromFile);
    const auto read = [&](std::span<char> into) -> std::span<const char> {
        if (replayed < plain) {
            const std::size_t n = std::min(into.size(), plain - replayed);
            std::copy_n(text.data() + replayed, n, into.data());
            replayed += n;
            return into.first(n);
        }
        return rest(into);
    };
    text.resize(0);
    HeldBlocks sink(text, available);
    readBlocks(blocks, read, sink);
    return held;
}
