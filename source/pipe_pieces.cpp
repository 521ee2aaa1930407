#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "parallel_sources.h"
#include "threads.h"

namespace {

// The threads that count a pipe's pieces, with at most two pieces a thread
// waiting for them. Where no thread could start, the reader counts.
class PieceCounters {
  public:
    PieceCounters(Encoding encoding, unsigned jobs)
        : jobs_(jobs), totals_(jobs), counters_(jobs, TextCounter(encoding, false)) {
        threads_ = startThreads(jobs, [this](unsigned number) { countWaiting(number); });
    }
    ~PieceCounters() { stop(); }
    PieceCounters(const PieceCounters&) = delete;
    PieceCounters& operator=(const PieceCounters&) = delete;

    void hand(std::vector<char> piece) {
        if (threads_.empty()) {
            counters_[0].add(piece);
            return;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_.size() < std::size_t{2} * jobs_; });
        waiting_.push_back(std::move(piece));
        changed_.notify_all();
    }

    // Once every piece is counted: their total.
    LetterCounts finish() {
        stop();
        if (threads_.empty()) {
            totals_[0] = counters_[0].finish();
        }
        LetterCounts total;
        for (const LetterCounts& each : totals_) {
            total += each;
        }
        return total;
    }

  private:
    void countWaiting(unsigned number) {
        for (;;) {
            std::vector<char> piece;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !waiting_.empty() || done_; });
                if (waiting_.empty()) {
                    break;
                }
                piece = std::move(waiting_.front());
                waiting_.pop_front();
            }
            changed_.notify_all();
            counters_[number].add(piece);
        }
        totals_[number] = counters_[number].finish();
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

    unsigned jobs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> waiting_;
    bool done_ = false;
    std::vector<LetterCounts> totals_;
    std::vector<TextCounter> counters_;
    std::vector<std::thread> threads_;
};

// The text read so far, sent on in pieces that end where nothing runs
// across (see cleanCut). The first piece is counted here: in UTF-8 a
// byte-order mark at its start is none.
class PieceCutter {
  public:
    PieceCutter(Encoding encoding, PieceCounters& counters)
        : encoding_(encoding), counters_(counters), first_(encoding, true) {}

    void append(std::span<const char> text) {
        piece_.insert(piece_.end(), text.begin(), text.end());
    }
    std::size_t size() const { return piece_.size(); }

    // Sends the piece but for what may run on into the text still to come;
    // at the end, all of it.
    void send(bool last) {
        std::size_t cut = piece_.size();
        if (!last) {
            while (cut > 1 && !cleanCut(encoding_, piece_[cut - 2], piece_[cut - 1])) {
                --cut;
            }
            if (cut <= 1) {
                return;  // nowhere to cut yet: the piece grows
            }
            --cut;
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

StreamCount countPieces(Readable& file, Encoding encoding, TextModeBlocks& blocks, std::size_t got,
                        unsigned jobs, const ReadProgress& progress, std::size_t pieceSize) {
    PieceCounters counters(encoding, jobs);
    PieceCutter cutter(encoding, counters);
    std::uint64_t bytesRead = got;
    cutter.append(blocks.decode(got));
    while (got != 0 && !blocks.ended()) {
        got = file.read(blocks.raw());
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
    return {total, encoding, false};
}
