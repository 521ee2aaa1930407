// A range of a regular file seen in place through the system's mapping of
// it, a window of a few MiB at a time, each released once it is consumed,
// so that what is resident stays a few windows whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Thrown by MappedRange::next() when the file is no longer as it was when
// the range was mapped (its size or times differ): what was seen of it may
// hold pages that had gone, which read as zeros, so the count is to be made
// again with positional reads.
struct MappedFileChanged {};

class MappedRange {
  public:
    virtual ~MappedRange() = default;
    MappedRange(const MappedRange&) = delete;
    MappedRange& operator=(const MappedRange&) = delete;

    // The range's next bytes, at most `most` of them, valid until the next
    // call; none at the range's end. Throws MappedFileChanged, and
    // ReadFailure (read, with errno) where the system refuses a window.
    virtual std::span<const char> next(std::size_t most) = 0;

  protected:
    MappedRange() = default;
};

// POSIX: bytes [begin, end) of the regular file open as `descriptor`, which
// must stay open while the range is read.
std::unique_ptr<MappedRange> mapFileRange(int descriptor, std::uint64_t begin, std::uint64_t end);
