#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "parallel_sources.h"
#include "processors.h"

namespace {

// The threads that count a pipe's pieces. A thread, and its counter, starts
// only when a piece waits and every thread there is is busy, so that what
// is held follows the input that has come, not the number of jobs; at most
// two pieces a thread wait. Where no thread can start, the reader counts.
class PieceCounters {
  public:
    PieceCounters(Encoding encoding, unsigned ngramLength, unsigned jobs, std::size_t largestPiece)
        : encoding_(encoding),
          ngramLength_(ngramLength),
          jobs_(jobs),
          largestPiece_(largestPiece) {}
    ~PieceCounters() { stop(); }
    PieceCounters(const PieceCounters&) = delete;
    PieceCounters& operator=(const PieceCounters&) = delete;

    // Piece number `index` (the first, 0, is the cutter's own).
    void hand(std::size_t index, std::vector<char> piece) {
        std::unique_lock lock(mutex_);
        if (idle_ == 0) {
            grow();
        }
        if (threads_.empty()) {
            lock.unlock();
            countHere(index, piece);
            return;
        }
        changed_.wait(lock, [&] { return waiting_.size() < 2 * threads_.size() || failure_; });
        if (failure_) {
            std::rethrow_exception(failure_);  // no use reading on
        }
        waiting_.push_back({index, std::move(piece)});
        changed_.notify_all();
    }

    // Once every piece is counted: the text's counts, the first piece's
    // given. The n-grams across the pieces are counted from their edges,
    // joined in order.
    // Throws what a thread failed with (no memory for its counts).
    LetterCounts finish(LetterCounts first) {
        stop();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        for (std::size_t i = 1; i < edges_.size(); ++i) {
            first.ngrams.append(edges_[i]);
        }
        if (own_) {
            first += own_->finish();
        }
        for (Worker& worker : workers_) {
            first += worker.counter.finish();  // here, where no memory for it is the reader's
        }
        return first;
    }

  private:
    // A thread's counter, with all its memory claimed before the thread
    // starts: where memory is short there are fewer threads, not a thread
    // that fails.
    struct Worker {
        Worker(Encoding encoding, unsigned ngramLength, std::size_t largestPiece)
            : counter(encoding, false, ngramLength) {
            counter.reserve(largestPiece);
        }
        TextCounter counter;
    };

    // One more thread, with the lock held, while jobs and memory allow.
    void grow() {
        if (threads_.size() >= jobs_ || full_) {
            return;
        }
        try {
            Worker& worker = workers_.emplace_back(encoding_, ngramLength_, largestPiece_);
            try {
                prepareThreads();
                threads_.emplace_back([this, &worker] { countWaiting(worker); });
            } catch (const std::system_error&) {
                workers_.pop_back();
                full_ = true;
            }
        } catch (const std::bad_alloc&) {
            full_ = true;
        }
    }

    void countHere(std::size_t index, std::span<const char> piece) {
        if (!own_) {
            own_.emplace(encoding_, false, ngramLength_);
        }
        own_->add(piece);
        keepEdges(index, own_->endPiece());
    }

    void keepEdges(std::size_t index, NgramCounts edges) {
        if (edges.empty()) {
            return;  // no n-grams counted
        }
        const std::lock_guard lock(edgesMutex_);
        if (edges_.size() <= index) {
            edges_.resize(index + 1);
        }
        edges_[index] = std::move(edges);
    }

    // No exception leaves the thread: the first is kept for finish(), and
    // the other threads and the reader stop waiting.
    void countWaiting(Worker& worker) {
        try {
            countQueue(worker);
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
                done_ = true;
                waiting_.clear();
            }
            changed_.notify_all();
        }
    }

    void countQueue(Worker& worker) {
        for (;;) {
            std::vector<char> piece;
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                changed_.wait(lock, [&] { return !waiting_.empty() || done_; });
                --idle_;
                if (waiting_.empty()) {
                    break;
                }
                index = waiting_.front().index;
                piece = std::move(waiting_.front().text);
                waiting_.pop_front();
            }
            changed_.notify_all();
            worker.counter.add(piece);
            keepEdges(index, worker.counter.endPiece());
        }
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

    struct Piece {
        std::size_t index;
        std::vector<char> text;
    };

    Encoding encoding_;
    unsigned ngramLength_;
    unsigned jobs_;
    std::size_t largestPiece_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> waiting_;
    std::mutex edgesMutex_;
    std::vector<NgramCounts> edges_;  // each piece's first and last letters, by its number
    std::deque<Worker> workers_;      // where each thread's counter stays put
    std::vector<std::thread> threads_;
    std::optional<TextCounter> own_;
    unsigned idle_ = 0;
    bool full_ = false;  // no more threads or memory for them
    bool done_ = false;
    std::exception_ptr failure_;
};

// The text read so far, sent on in pieces that end where nothing runs
// across (see lastCleanCut). The first piece is counted here: in UTF-8 a
// byte-order mark at its start is none.
class PieceCutter {
  public:
    PieceCutter(Encoding encoding, unsigned ngramLength, PieceCounters& counters, bool atTextStart)
        : encoding_(encoding), counters_(counters), first_(encoding, atTextStart, ngramLength) {}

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
            counters_.hand(++sent_, std::move(piece_));
        }
        piece_ = std::move(rest);
    }

    LetterCounts firstCounts() { return first_.finish(); }

  private:
    Encoding encoding_;
    PieceCounters& counters_;
    TextCounter first_;
    bool firstSent_ = false;
    std::size_t sent_ = 0;  // the pieces handed on
    std::vector<char> piece_;
};

// The read loop's sink: the text decoded, and sent on a piece at a time.
struct PieceSink {
    PieceCutter& cutter;
    std::size_t pieceSize;
    void take(TextModeBlocks& blocks, std::size_t got) {
        cutter.append(blocks.decode(got));
        if (cutter.size() >= pieceSize) {
            cutter.send(false);
        }
    }
    void end(std::span<const char> tail) {
        cutter.append(tail);
        cutter.send(true);
    }
};

}  // namespace

StreamCount countPieces(Readable& file, const TextStart& start, TextModeBlocks& blocks,
                        unsigned ngramLength, unsigned jobs, const ReadProgress& progress,
                        std::size_t pieceSize) {
    // A piece is cut once it holds pieceSize bytes, so with at most a block more.
    PieceCounters counters(start.encoding, ngramLength, jobs,
                           pieceSize + kBlockSize + kTextModeSlack);
    PieceCutter cutter(start.encoding, ngramLength, counters, start.plainBytes == 0);
    std::uint64_t bytesRead = start.plainBytes + start.held.size();
    auto read = reportedReads(file, bytesRead, 0, progress);
    PieceSink sink{cutter, pieceSize};
    readBlocks(blocks, heldFirst(start.held, read), sink);
    LetterCounts total = counters.finish(cutter.firstCounts());
    total.characters += start.plainCharacters;
    return {total, start.encoding, false};
}
