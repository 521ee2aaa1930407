#include "parallel_counter.h"

#include "parallel_sources.h"

StreamCount countParallel(Readable& file, EncodingChoice choice, unsigned jobs,
                          const ReadProgress& progress, const ParallelSizes& sizes) {
    const std::optional<std::uint64_t> size = file.size();
    if (jobs <= 1 || (size && *size < sizes.parallelFrom)) {
        return countStream(file, choice, progress);
    }
    // The encoding is told from the first block, as one thread tells it.
    TextModeBlocks blocks;
    const std::size_t got = readFirstBlock(file, blocks.raw());
    const Encoding encoding =
        chooseEncoding(choice, std::span<const char>(blocks.raw()).first(got));
    StreamCount result =
        size ? countRanges(file, *size, encoding, jobs, progress, sizes)
             : countPieces(file, encoding, blocks, got, jobs, progress, sizes.pieceSize);
    result.detected = !choice.given;
    return result;
}
