#include "parallel_counter.h"

#include <algorithm>

#include "parallel_sources.h"

StreamCount countParallel(Readable& file, const CountRequest& request, unsigned jobs,
                          const ReadProgress& progress, const ParallelSizes& sizes) {
    const std::optional<std::uint64_t> size = file.size();
    if (size) {
        jobs = static_cast<unsigned>(std::min<std::uint64_t>(jobs, *size / sizes.perThread));
    }
    if (jobs <= 1 || (size && *size < sizes.parallelFrom)) {
        return countStream(file, request, progress);
    }
    // The encoding is told from the text's start, as one thread tells it.
    TextModeBlocks blocks;
    TextStart start = readTextStart(file, request.encoding, blocks);
    const unsigned ngramLength = request.ngramLength;
    StreamCount result;
    if (!size) {
        result = countPieces(file, start, blocks, ngramLength, jobs, progress, sizes.pieceSize);
    } else {
        try {
            result =
                countRanges(file, *size, start.encoding, ngramLength, jobs, progress, sizes, true);
        } catch (const MappedFileChanged&) {
            // Counted again with positional reads, to which a file that
            // shrinks is a shorter one.
            result =
                countRanges(file, *size, start.encoding, ngramLength, jobs, progress, sizes, false);
        }
    }
    result.detected = start.detected;
    return result;
}
