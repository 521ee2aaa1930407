#include "parallel_counter.h"

#include "parallel_sources.h"

StreamCount countParallel(Readable& file, EncodingChoice choice, unsigned jobs,
                          const ReadProgress& progress, const ParallelSizes& sizes) {
    const std::optional<std::uint64_t> size = file.size();
    if (jobs <= 1 || (size && *size < sizes.parallelFrom)) {
        return countStream(file, choice, progress);
    }
    // The encoding is told from the text's start, as one thread tells it.
    TextModeBlocks blocks;
    TextStart start = readTextStart(file, choice, blocks);
    StreamCount result = size ? countRanges(file, *size, start.encoding, jobs, progress, sizes)
                              : countPieces(file, start, blocks, jobs, progress, sizes.pieceSize);
    result.detected = start.detected;
    return result;
}
