/*
 * Counts a text held in memory by cutting it at clean places, counting the pieces on several
 * threads and joining the counts in text order. The threads share an index of the next piece, and
 * each writes only to the entries it took, so no lock is needed.
 */
#include "held_text_counter.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "text_counter.h"
#include "threads.h"

namespace {

// Where the pieces begin: near each planned cut, the last clean one at or
// before it.
std::vector<std::size_t> cutsOf(std::span<const char> text, Encoding encoding, std::size_t pieces) {
    std::vector<std::size_t> cuts{0};
    const std::size_t planned = text.size() / pieces;
    for (std::size_t i = 1; i < pieces; ++i) {
        const std::size_t cut = lastCleanCut(encoding, text.first(planned * i));
        // A cut no further than the last one is dropped and its piece joins the next, so no piece
        // before the last is empty and there may be fewer than planned.
        if (cut > cuts.back()) {
            cuts.push_back(cut);
        }
    }
    cuts.push_back(text.size());
    return cuts;
}

}  // namespace

LetterCounts countHeldText(std::span<const char> text, Encoding encoding, unsigned ngramLength,
                           unsigned jobs, std::size_t smallestPiece) {
    // With a smallestPiece of 1 MiB and 4 jobs, 10 MiB gives 4 pieces and 2.5 MiB gives 2.
    const std::size_t pieces = std::clamp<std::size_t>(
        text.size() / std::max<std::size_t>(smallestPiece, 1), 1, std::max(jobs, 1u));
    if (pieces <= 1) {
        return countText(text, encoding, ngramLength);
    }
    const std::vector<std::size_t> cuts = cutsOf(text, encoding, pieces);
    std::vector<LetterCounts> counted(cuts.size() - 1);
    std::atomic<std::size_t> next{0};
    const auto work = [&](unsigned) {
        for (std::size_t i = next++; i < counted.size(); i = next++) {
            TextCounter counter(encoding, i == 0, ngramLength);
            counter.add(text.subspan(cuts[i], cuts[i + 1] - cuts[i]));
            counted[i] = counter.finish();
        }
    };
    const std::atomic<std::uint64_t> noProgress{0};
    onThreads(static_cast<unsigned>(counted.size()), work, noProgress, 0, {});
    LetterCounts total;
    for (const LetterCounts& piece : counted) {
        total.append(piece);
    }
    return total;
}
