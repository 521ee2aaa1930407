#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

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
        if (cut && *cut<size&& * cut> begin) {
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
    explicit Workspace(Encoding textEncoding) : encoding(textEncoding), counter(textEncoding) {}
    Encoding encoding;
    TextModeBlocks blocks;
    TextCounter counter;
};

// As many workspaces as there is memory for, up to `wanted`: fewer threads
// then. Throws std::bad_alloc when there is not even one.
std::vector<Workspace> workspacesFor(std::size_t wanted, Encoding encoding) {
    std::vector<Workspace> workspaces;
    workspaces.reserve(wanted);
    try {
        while (workspaces.size() < wanted) {
            workspaces.emplace_back(encoding);
        }
    } catch (const std::bad_alloc&) {
        if (workspaces.empty()) {
            throw;
        }
    }
    return workspaces;
}

RangeCount countRange(const Readable& file, Range range, Workspace& workspace,
                      std::atomic<std::uint64_t>& bytesRead) {
    workspace.blocks.restart(workspace.encoding);
    workspace.counter.restart(range.begin == 0);
    RangeCount result;
    std::uint64_t at = range.begin;
    countBlocks(workspace.blocks, workspace.counter, [&](std::span<char> into) -> std::size_t {
        if (at >= range.end) {
            return 0;
        }
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), range.end - at));
        const std::size_t got = file.readAt(into.first(wanted), at);
        result.shortOfEnd = got == 0;
        at += got;
        bytesRead += got;
        return got;
    });
    result.counts = workspace.counter.finish();
    result.endedText = workspace.blocks.ended();
    return result;
}

// Up to the first 0x1A; and where the file shrank while it was read, up to
// where it ended first, so that the text is a prefix of it.
LetterCounts prefixTotal(const std::vector<RangeCount>& counted) {
    LetterCounts total;
    for (const RangeCount& range : counted) {
        total += range.counts;
        if (range.endedText || range.shortOfEnd) {
            break;
        }
    }
    return total;
}

}  // namespace

StreamCount countRanges(const Readable& file, std::uint64_t size, Encoding encoding, unsigned jobs,
                        const ReadProgress& progress, const ParallelSizes& sizes) {
    const std::vector<Range> ranges = rangesOf(file, size, encoding, jobs, sizes.smallestRange);
    std::vector<RangeCount> counted(ranges.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstEnded{ranges.size()};  // no range after it counts
    std::atomic<std::uint64_t> bytesRead{0};
    const std::vector<Workspace>::size_type threads = std::min<std::size_t>(jobs, ranges.size());
    std::vector<Workspace> workspaces = workspacesFor(threads, encoding);
    const auto work = [&](unsigned number) {
        for (std::size_t i = next++; i < ranges.size(); i = next++) {
            if (i > firstEnded.load()) {
                continue;
            }
            counted[i] = countRange(file, ranges[i], workspaces[number], bytesRead);
            if (counted[i].endedText || counted[i].shortOfEnd) {
                std::size_t known = firstEnded.load();
                while (i < known && !firstEnded.compare_exchange_weak(known, i)) {
                }
            }
        }
    };
    onThreads(static_cast<unsigned>(workspaces.size()), work, bytesRead, size, progress);
    return {prefixTotal(counted), encoding, false};
}
