// Counts a file on several threads, with the same result as one thread has
// for every input. A regular file is cut into ranges, read with positional
// reads and counted at once; a pipe is read in order and its pieces
// counted by the other threads. A file that shrinks while it is read gives
// a prefix of its content; where it was mapped, the count is made again
// with positional reads (see MappedRange), never SIGBUS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "read_progress.h"
#include "readable.h"
#include "stream_counter.h"

// The sizes the work is cut into; tests make them small, to put the cuts
// everywhere.
struct ParallelSizes {
    std::uint64_t parallelFrom = std::uint64_t{8} << 20;  // smaller files: one thread
    std::uint64_t smallestRange = std::uint64_t{1} << 20;
    std::size_t pieceSize = std::size_t{256} << 10;  // of a pipe's text
    // A thread for each so many bytes of a file at most: 64 MiB took 8 ms
    // on ten threads, against 10 ms on fifteen and on five.
    std::uint64_t perThread = std::uint64_t{6} << 20;
};

// `jobs` threads at most; with one, or for a small file, the plain stream
// count. Throws ReadFailure when the file cannot be read to its end.
StreamCount countParallel(Readable& file, const CountRequest& request, unsigned jobs,
                          const ReadProgress& progress = {}, const ParallelSizes& sizes = {});
