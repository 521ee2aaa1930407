#include <span>
#include <vector>

#include "parallel_sources.h"
#include "piece_counters.h"

namespace {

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
    void take(TextModeBlocks& blocks, std::span<const char> bytes) {
        cutter.append(blocks.decode(bytes));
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
    return {total, start.encoding, false, {}};
}
