#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "mapped_range.h"
#include "parallel_sources.h"
#include "threads.h"

namespace {

// How far past a range's planned end its clean cut is looked for.
constexpr std::size_t kCutWindow = 4096;

struct Range {
    std::uint64_t begin;
    std::uint64_t end;
};

struct RangeCount {
    LetterCounts counts;
    bool endedText = false;   // a 0x1A in it ends the text there
    bool shortOfEnd = false;  // the file ended before the range did: it has shrunk
};

// The offset at or after `planned` where the text may be cut (see
// cleanRawCut), or nothing when there is none near.
std::optional<std::uint64_t> cutNear(const Readable& file, std::uint64_t planned,
                                     Encoding encoding) {
    constexpr std::size_t kBefore = 2;  // bytes before the cut that the rule looks at
    std::vector<char> window(kCutWindow + kBefore);
    const std::uint64_t start = planned - kBefore;
    const std::size_t got = file.readAt(window, start);
    const std::span<const char> read = std::span<const char>(window).first(got);
    for (std::size_t i = kBefore; i < got; ++i) {
        if (cleanRawCut(encoding, read, i, start + i)) {
            return start + i;
        }
    }
    return std::nullopt;
}

std::vector<Range> rangesOf(const Readable& file, std::uint64_t size, Encoding encoding,
                            unsigned jobs, std::uint64_t smallestRange) {
    // A few ranges a thread, so that a slow one does not hold up the rest.
    const std::uint64_t planned =
        std::clamp<std::uint64_t>(size / (std::uint64_t{jobs} * 4), smallestRange,
                                  std::max(smallestRange, std::uint64_t{64} << 20));
    std::vector<Range> ranges;
    std::uint64_t begin = 0;
    for (std::uint64_t next = planned; next < size; next += planned) {
        const std::optional<std::uint64_t> cut = cutNear(file, std::max(next, begin + 2), encoding);
        if (cut && *cut > begin && *cut < size) {
            ranges.push_back({begin, *cut});
            begin = *cut;
            next = std::max(next, begin);
        }
    }
    ranges.push_back({begin, size});
    return ranges;
}

// What a counting thread works with, made before it starts.
struct Workspace {
    Workspace(Encoding textEncoding, unsigned ngramLength)
        : encoding(textEncoding), counter(textEncoding, true, ngramLength) {}
    Encoding encoding;
    TextModeBlocks blocks;
    TextCounter counter;
};

// As many workspaces as there is memory for, up to `wanted`: fewer threads
// then. Throws std::bad_alloc when there is not even one.
std::vector<Workspace> workspacesFor(std::size_t wanted, Encoding encoding, unsigned ngramLength) {
    std::vector<Workspace> workspaces;
    workspaces.reserve(wanted);
    try {
        while (workspaces.size() < wanted) {
            workspaces.emplace_back(encoding, ngramLength);
        }
    } catch (const std::bad_alloc&) {
        if (workspaces.empty()) {
            throw;
        }
    }
    return workspaces;
}

// A range read in place where `mapped` and the file allows, else with
// positional reads.
RangeCount countRange(const Readable& file, Range range, Workspace& workspace,
                      std::atomic<std::uint64_t>& bytesRead, bool mapped) {
    workspace.blocks.restart(workspace.encoding);
    workspace.counter.restart(range.begin == 0);
    RangeCount result;
    std::uint64_t at = range.begin;
    CountedBlocks sink{workspace.counter};
    const std::unique_ptr<MappedRange> mapping =
        mapped ? file.mapped(range.begin, range.end) : nullptr;
    readBlocks(
        workspace.blocks,
        [&](std::span<char> into) -> std::span<const char> {
            if (mapping) {
                const std::span<const char> bytes = mapping->next(into.size());
                bytesRead += bytes.size();
                return bytes;
            }
            if (at >= range.end) {
                return {};
            }
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), range.end - at));
            const std::size_t got = file.readAt(into.first(wanted), at);
            result.shortOfEnd = got == 0;
            at += got;
            bytesRead += got;
            return into.first(got);
        },
        sink);
    result.counts = workspace.counter.finish();
    result.endedText = workspace.blocks.ended();
    return result;
}

// The ranges' counts joined in their order as they come, up to the first
// 0x1A; and where the file shrank while it was read, up to where it ended
// first, so that the text is a prefix of it. A range's counts wait only
// until those before it are in (a range's n-grams are a table of their
// own), and a thread waits before it takes a range too far ahead of them.
class OrderedTotal {
  public:
    explicit OrderedTotal(std::size_t ahead) : ahead_(ahead) {}

    // Whether range `index` is still wanted, once it may be taken.
    bool take(std::size_t index) {
        std::unique_lock lock(mutex_);
        joined_.wait(lock, [&] { return index < next_ + ahead_ || ended_; });
        return !ended_;
    }

    void add(std::size_t index, RangeCount range) {
        const std::lock_guard lock(mutex_);
        waiting_.emplace(index, std::move(range));
        for (auto first = waiting_.find(next_); first != waiting_.end() && !ended_;
             first = waiting_.find(next_)) {
            total_.append(first->second.counts);
            ended_ = first->second.endedText || first->second.shortOfEnd;
            waiting_.erase(first);
            ++next_;
        }
        joined_.notify_all();
    }

    // A range failed: no thread waits for it.
    void abandon() {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        joined_.notify_all();
    }

    LetterCounts total() { return std::move(total_); }

  private:
    std::mutex mutex_;
    std::condition_variable joined_;
    std::map<std::size_t, RangeCount> waiting_;
    std::size_t next_ = 0;  // the first range not joined
    std::size_t ahead_;
    bool ended_ = false;
    LetterCounts total_;
};

}  // namespace

StreamCount countRanges(const Readable& file, std::uint64_t size, Encoding encoding,
                        unsigned ngramLength, unsigned jobs, const ReadProgress& progress,
                        const ParallelSizes& sizes, bool mapped) {
    const std::vector<Range> ranges = rangesOf(file, size, encoding, jobs, sizes.smallestRange);
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> bytesRead{0};
    const std::vector<Workspace>::size_type threads = std::min<std::size_t>(jobs, ranges.size());
    std::vector<Workspace> workspaces = workspacesFor(threads, encoding, ngramLength);
    OrderedTotal total(2 * workspaces.size());
    const auto work = [&](unsigned number) {
        try {
            for (std::size_t i = next++; i < ranges.size() && total.take(i); i = next++) {
                total.add(i, countRange(file, ranges[i], workspaces[number], bytesRead, mapped));
            }
        } catch (...) {
            total.abandon();
            throw;  // reported once all have stopped
        }
    };
    onThreads(static_cast<unsigned>(workspaces.size()), work, bytesRead, size, progress);
    return {total.total(), encoding, false, {}};
}
