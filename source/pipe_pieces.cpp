#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "parallel_sources.h"

namespace {

// The threads that count a pipe's pieces. A thread, and its counter, starts
// only when a piece waits and every thread there is is busy, so that what
// is held follows the input that has come, not the number of jobs; at most
// two pieces a thread wait. Where no thread can start, the reader counts.
class PieceCounters {
  public:
    PieceCounters(Encoding encoding, unsigned jobs) : encoding_(encoding), jobs_(jobs) {}
    ~PieceCounters() { stop(); }
    PieceCounters(const PieceCounters&) = delete;
    PieceCounters& operator=(const PieceCounters&) = delete;

    void hand(std::vector<char> piece) {
        std::unique_lock lock(mutex_);
        if (idle_ == 0) {
            grow();
        }
        if (threads_.empty()) {
            lock.unlock();
            countHere(piece);
            return;
        }
        changed_.wait(lock, [&] { return waiting_.size() < 2 * threads_.size(); });
        waiting_.push_back(std::move(piece));
        changed_.notify_all();
    }

    // Once every piece is counted: their total.
    LetterCounts finish() {
        stop();
        LetterCounts total = own_ ? own_->finish() : LetterCounts{};
        for (const Worker& worker : workers_) {
            total += worker.total;
        }
        return total;
    }

  private:
    struct Worker {
        explicit Worker(Encoding encoding) : counter(encoding, false) {}
        TextCounter counter;
        LetterCounts total;
    };

    // One more thread, with the lock held, while jobs and memory allow.
    void grow() {
        if (threads_.size() >= jobs_ || full_) {
            return;
        }
        try {
            Worker& worker = workers_.emplace_back(encoding_);
            try {
                threads_.emplace_back([this, &worker] { countWaiting(worker); });
            } catch (const std::system_error&) {
                workers_.pop_back();
                full_ = true;
            }
        } catch (const std::bad_alloc&) {
            full_ = true;
        }
    }

    void countHere(std::span<const char> piece) {
        if (!own_) {
            own_.emplace(encoding_, false);
        }
        own_->add(piece);
    }

    void countWaiting(Worker& worker) {
        for (;;) {
            std::vector<char> piece;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                changed_.wait(lock, [&] { return !waiting_.empty() || done_; });
                --idle_;
                if (waiting_.empty()) {
                    break;
                }
                piece = std::move(waiting_.front());
                waiting_.pop_front();
            }
            changed_.notify_all();
            worker.counter.add(piece);
        }
        worker.total = worker.counter.finish();
    }

    void stop() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    Encoding encoding_;
    unsigned jobs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> waiting_;
    std::deque<Worker> workers_;  // where each thread's counter stays put
    std::vector<std::thread> threads_;
    std::optional<TextCounter> own_;
    unsigned idle_ = 0;
    bool full_ = false;  // no more threads or memory for them
    bool done_ = false;
};

// The text read so far, sent on in pieces that end where nothing runs
// across (see lastCleanCut). The first piece is counted here: in UTF-8 a
// byte-order mark at its start is none.
class PieceCutter {
  public:
    PieceCutter(Encoding encoding, PieceCounters& counters, bool atTextStart)
        : encoding_(encoding), counters_(counters), first_(encoding, atTextStart) {}

    void append(std::span<const char> text) {
        piece_.insert(piece_.end(), text.begin(), text.end());
    }
    std::size_t size() const { return piece_.size(); }

    // Sends the piece but for what may run on into the text still to come;
    // at the end, all of it.
    void send(bool last) {
        const std::size_t cut = last ? piece_.size() : lastCleanCut(encoding_, piece_);
        if (cut == 0) {
            return;  // a few bytes: the piece grows
        }
        std::vector<char> rest(piece_.begin() + static_cast<std::ptrdiff_t>(cut), piece_.end());
        piece_.resize(cut);
        if (!firstSent_) {
            first_.add(piece_);
            firstSent_ = true;
        } else {
            counters_.hand(std::move(piece_));
        }
        piece_ = std::move(rest);
    }

    LetterCounts firstCounts() { return first_.finish(); }

  private:
    Encoding encoding_;
    PieceCounters& counters_;
    TextCounter first_;
    bool firstSent_ = false;
    std::vector<char> piece_;
};

}  // namespace

StreamCount countPieces(Readable& file, const TextStart& start, TextModeBlocks& blocks,
                        unsigned jobs, const ReadProgress& progress, std::size_t pieceSize) {
    PieceCounters counters(start.encoding, jobs);
    PieceCutter cutter(start.encoding, counters, start.plainBytes == 0);
    std::uint64_t bytesRead = start.plainBytes;
    std::size_t served = 0;
    // The held bytes of the start first, then the pipe.
    const auto read = [&](std::span<char> into) -> std::size_t {
        if (served < start.held.size()) {
            const std::size_t n = std::min(into.size(), start.held.size() - served);
            std::copy_n(start.held.begin() + static_cast<std::ptrdiff_t>(served), n, into.begin());
            served += n;
            return n;
        }
        return file.read(into);
    };
    while (!blocks.ended()) {
        const std::size_t got = read(blocks.raw());
        if (got == 0) {
            break;
        }
        bytesRead += got;
        cutter.append(blocks.decode(got));
        if (cutter.size() >= pieceSize) {
            cutter.send(false);
        }
        if (progress) {
            progress(bytesRead, 0);
        }
    }
    cutter.append(blocks.finish());
    cutter.send(true);
    LetterCounts total = cutter.firstCounts();
    total += counters.finish();
    total.characters += start.plainCharacters;
    return {total, start.encoding, false};
}
