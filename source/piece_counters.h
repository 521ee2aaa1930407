// The threads that count a pipe's pieces, each with a counter of its own.
#pragma once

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

#include "letter_counts.h"
#include "processors.h"
#include "text_counter.h"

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
