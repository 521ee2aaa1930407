// The two threaded sources of countParallel: the ranges of a regular file,
// and the pieces of a pipe.
#pragma once

#include <cstdint>
#include <span>

#include "parallel_counter.h"
#include "text_blocks.h"

// The ranges of a regular file of `size` bytes, read in place where
// `mapped` and the file allows (MappedFileChanged then tells that it changed
// under the mapping), else with positional reads, and counted at once.
StreamCount countRanges(const Readable& file, std::uint64_t size, Encoding encoding,
                        unsigned ngramLength, unsigned jobs, const ReadProgress& progress,
                        const ParallelSizes& sizes, bool mapped);

// A pipe whose start has been read: this thread goes on reading and applies
// the text-mode rules, which run in order; the other threads count the
// pieces of its text.
StreamCount countPieces(Readable& file, const TextStart& start, TextModeBlocks& blocks,
                        unsigned ngramLength, unsigned jobs, const ReadProgress& progress,
                        std::size_t pieceSize);
