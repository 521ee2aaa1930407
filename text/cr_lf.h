// The one text-mode rule that runs at the speed of memory: a CR before an
// LF, dropped from a block or counted in it, with a vector kernel and its
// scalar form beside it (see kernel.h).
#pragma once

#include <cstddef>
#include <span>

inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';

// Vectorised CR LF removal, with its scalar form beside it (see kernel.h),
// over one block in which a CR at the very end has no successor to look at
// (it is kept). No 0x1A handling. `out` may not
// overlap `in` and needs room for in.size() characters.
std::size_t dropCrBeforeLf(std::span<const char> in, char* out);

inline constexpr char kEndOfText = '\x1A';

// Where a block's text ends (at its first 0x1A, or its size) and the CR LF
// pairs before that: the 0x1A search and the pair count in one pass.
struct TextEnd {
    std::size_t end = 0;
    std::size_t pairs = 0;
};
TextEnd countCrBeforeLfToEnd(std::span<const char> in);
