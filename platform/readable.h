// What the sources read bytes from: an open file or standard input, and in
// the tests a file that changes at a chosen point of the read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "mapped_range.h"

class Readable {
  public:
    virtual ~Readable() = default;

    // The size the file has now, where the system knows it (not for pipes
    // or for the kernel's generated files, which report 0).
    virtual std::optional<std::uint64_t> size() const = 0;

    // Reads up to into.size() bytes; 0 at end of file. Throws ReadFailure
    // (read, with errno) on an error.
    virtual std::size_t read(std::span<char> into) = 0;

    // Reads up to into.size() bytes from `offset`, leaving the file's own
    // position alone, so that threads can read a file's parts at once; 0 at
    // or past the end. Throws ReadFailure as read() does.
    virtual std::size_t readAt(std::span<char> into, std::uint64_t offset) const = 0;

    // Bytes [begin, end) seen in place, where this is a regular file that
    // the system maps and this run reads mapped; nothing where not (then
    // readAt() it is).
    virtual std::unique_ptr<MappedRange> mapped(std::uint64_t /*begin*/,
                                                std::uint64_t /*end*/) const {
        return nullptr;
    }

  protected:
    Readable() = default;
    Readable(const Readable&) = default;
    Readable& operator=(const Readable&) = default;
};
