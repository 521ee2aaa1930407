#include "parallel_counter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "encoding_detector.h"
#include "text_counter.h"
#include "text_mode.h"

namespace {

constexpr std::size_t kBlockSize = kDetectionBlock;
// How far past a range's planned end its clean cut is looked for.
constexpr std::size_t kCutWindow = 4096;
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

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
// cleanCut), or nothing when there is none near.
std::optional<std::uint64_t> cutNear(const InputFile& file, std::uint64_t planned,
                                     Encoding encoding) {
    std::vector<char> window(kCutWindow + 1);
    const std::size_t got = file.readAt(window, planned - 1);
    for (std::size_t i = 1; i < got; ++i) {
        if (cleanCut(encoding, window[i - 1], window[i])) {
            return planned - 1 + i;
        }
    }
    return std::nullopt;
}

std::vector<Range> rangesOf(const InputFile& file, std::uint64_t size, Encoding encoding,
                            unsigned jobs, std::uint64_t smallestRange) {
    // A few ranges a thread, so that a slow one does not hold up the rest.
    const std::uint64_t planned =
        std::clamp<std::uint64_t>(size / (std::uint64_t{jobs} * 4), smallestRange,
                                  std::max(smallestRange, std::uint64_t{64} << 20));
    std::vector<Range> ranges;
    std::uint64_t begin = 0;
    for (std::uint64_t next = planned; next < size; next += planned) {
        const std::optional<std::uint64_t> cut = cutNear(file, std::max(next, begin + 1), encoding);
        if (cut && *cut<size&& * cut> begin) {
            ranges.push_back({begin, *cut});
            begin = *cut;
            next = std::max(next, begin);
        }
    }
    ranges.push_back({begin, size});
    return ranges;
}

// What a counting thread works with, made before it starts: a thread that
// allocates nothing needs no heap of its own, which under a tight
// address-space limit it might not get.
struct Workspace {
    explicit Workspace(Encoding encoding) : counter(encoding) {}
    std::vector<char> block = std::vector<char>(kBlockSize);
    std::vector<char> text = std::vector<char>(kBlockSize + 1);
    TextCounter counter;
};

RangeCount countRange(const InputFile& file, Range range, Workspace& workspace,
                      std::atomic<std::uint64_t>& bytesRead) {
    std::vector<char>& block = workspace.block;
    std::vector<char>& text = workspace.text;
    TextModeDecoder decoder;
    TextCounter& counter = workspace.counter;
    counter.restart(range.begin == 0);
    bool shortOfEnd = false;
    for (std::uint64_t at = range.begin; at < range.end && !decoder.ended();) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, range.end - at));
        const std::size_t got = file.readAt(std::span(block).first(wanted), at);
        if (got == 0) {
            shortOfEnd = true;  // the file has shrunk
            break;
        }
        at += got;
        bytesRead += got;
        counter.add(
            std::span(text).first(decoder.decode(std::span(block).first(got), text.data())));
    }
    counter.add(std::span(text).first(decoder.finish(text.data())));
    return {counter.finish(), decoder.ended(), shortOfEnd};
}

// Starts up to `jobs` threads running `body(thread's number)`; as many as
// the system lets it, none when it refuses all.
template <typename Body>
std::vector<std::thread> startThreads(unsigned jobs, Body body) {
    std::vector<std::thread> threads;
    threads.reserve(jobs);
    try {
        for (unsigned i = 0; i < jobs; ++i) {
            threads.emplace_back(body, i);
        }
    } catch (const std::system_error&) {
        // fewer threads then: the work is shared among those there are
    }
    return threads;
}

// Runs `work(thread's number)` on up to `jobs` threads (on this one if no
// other can start) while this one reports progress; the first exception a
// thread throws is thrown here once all have stopped.
template <typename Work>
void onThreads(unsigned jobs, Work work, const std::atomic<std::uint64_t>& bytesRead,
               std::uint64_t size, const ReadProgress& progress) {
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = jobs;
    std::exception_ptr failure;
    std::vector<std::thread> threads = startThreads(jobs, [&](unsigned number) {
        try {
            work(number);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_one();
    });
    if (threads.empty()) {
        work(0);
        return;
    }
    {
        const std::lock_guard lock(mutex);
        running -= jobs - static_cast<unsigned>(threads.size());
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, kProgressEvery, [&] { return running == 0; })) {
            if (progress) {
                lock.unlock();
                progress(bytesRead.load(), size);
                lock.lock();
            }
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

StreamCount countRanges(const InputFile& file, std::uint64_t size, Encoding encoding, unsigned jobs,
                        const ReadProgress& progress, const ParallelSizes& sizes) {
    const std::vector<Range> ranges = rangesOf(file, size, encoding, jobs, sizes.smallestRange);
    std::vector<RangeCount> counted(ranges.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstEnded{ranges.size()};  // no range after it counts
    std::atomic<std::uint64_t> bytesRead{0};
    const unsigned threads = std::min<unsigned>(jobs, static_cast<unsigned>(ranges.size()));
    std::vector<Workspace> workspaces(threads, Workspace(encoding));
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
    onThreads(threads, work, bytesRead, size, progress);
    StreamCount result;
    result.encoding = encoding;
    // Up to the first 0x1A; and where the file shrank while it was read,
    // up to where it ended first, so that the text is a prefix of it.
    for (const RangeCount& range : counted) {
        result.counts += range.counts;
        if (range.endedText || range.shortOfEnd) {
            break;
        }
    }
    return result;
}

// A pipe: this thread reads and applies the text-mode rules, which run in
// order, and cuts the text into pieces where nothing runs across; the
// threads count the pieces.
StreamCount countPieces(InputFile& file, Encoding encoding, std::span<const char> firstText,
                        TextModeDecoder& decoder, unsigned jobs, std::uint64_t bytesSoFar,
                        const ReadProgress& progress, std::size_t pieceSize) {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<char>> waiting;
    bool done = false;
    std::exception_ptr failure;
    std::vector<LetterCounts> totals(jobs);
    std::vector<TextCounter> counters(jobs, TextCounter(encoding, false));
    std::vector<std::thread> threads = startThreads(jobs, [&](unsigned t) {
        TextCounter& counter = counters[t];
        for (;;) {
            std::vector<char> piece;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !waiting.empty() || done; });
                if (waiting.empty()) {
                    break;
                }
                piece = std::move(waiting.front());
                waiting.pop_front();
            }
            changed.notify_all();
            counter.add(piece);
        }
        totals[t] = counter.finish();
    });
    const auto hand = [&](std::vector<char> piece) {
        if (threads.empty()) {
            counters[0].add(piece);  // no thread could start: this one counts
            return;
        }
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting.size() < 2 * jobs; });
        waiting.push_back(std::move(piece));
        changed.notify_all();
    };

    // The first piece is counted here: in UTF-8 its byte-order mark is none.
    TextCounter first(encoding, true);
    std::vector<char> piece(firstText.begin(), firstText.end());
    std::vector<char> block(kBlockSize);
    std::vector<char> text(kBlockSize + 1);
    std::uint64_t bytesRead = bytesSoFar;
    bool firstCounted = false;
    // Sends the piece but for what may run on into the next text.
    const auto sendUpToCut = [&](bool last) {
        std::size_t cut = piece.size();
        if (!last) {
            while (cut > 1 && !cleanCut(encoding, piece[cut - 2], piece[cut - 1])) {
                --cut;
            }
            if (cut <= 1) {
                return;  // nowhere to cut yet: the piece grows
            }
            --cut;
        }
        std::vector<char> rest(piece.begin() + static_cast<std::ptrdiff_t>(cut), piece.end());
        piece.resize(cut);
        if (!firstCounted) {
            first.add(piece);
            firstCounted = true;
        } else {
            hand(std::move(piece));
        }
        piece = std::move(rest);
    };
    try {
        while (!decoder.ended()) {
            const std::size_t got = file.read(block);
            if (got == 0) {
                break;
            }
            bytesRead += got;
            const std::size_t decoded = decoder.decode(std::span(block).first(got), text.data());
            piece.insert(piece.end(), text.begin(),
                         text.begin() + static_cast<std::ptrdiff_t>(decoded));
            if (piece.size() >= pieceSize) {
                sendUpToCut(false);
            }
            if (progress) {
                progress(bytesRead, 0);
            }
        }
        const std::size_t held = decoder.finish(text.data());
        piece.insert(piece.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(held));
        sendUpToCut(true);
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (threads.empty()) {
        totals[0] = counters[0].finish();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    StreamCount result;
    result.encoding = encoding;
    result.counts = first.finish();
    for (const LetterCounts& total : totals) {
        result.counts += total;
    }
    return result;
}

}  // namespace

StreamCount countParallel(InputFile& file, EncodingChoice choice, unsigned jobs,
                          const ReadProgress& progress, const ParallelSizes& sizes) {
    const std::optional<std::uint64_t> size = file.size();
    if (jobs <= 1 || (size && *size < sizes.parallelFrom)) {
        return countStream(file, choice, progress);
    }
    // The encoding is told from the first block, as one thread tells it.
    std::vector<char> block(kBlockSize);
    std::vector<char> text(kBlockSize + 1);
    TextModeDecoder decoder;
    std::size_t got = 0;
    if (size) {
        while (got < block.size()) {
            const std::size_t more = file.readAt(std::span(block).subspan(got), got);
            if (more == 0) {
                break;
            }
            got += more;
        }
    } else {
        got = readFirstBlock(file, block);
    }
    const std::size_t decoded = decoder.decode(std::span(block).first(got), text.data());
    const Encoding encoding =
        choice.encoding.value_or(detectEncoding(std::span(text).first(decoded)));
    StreamCount result = size ? countRanges(file, *size, encoding, jobs, progress, sizes)
                              : countPieces(file, encoding, std::span(text).first(decoded), decoder,
                                            jobs, got, progress, sizes.pieceSize);
    result.detected = !choice.encoding;
    return result;
}
