// The text-mode reading rules of a Windows runtime, applied by the program
// itself to bytes read in binary: CR LF reads as LF, a lone CR stays, and a
// 0x1A byte ends the text.
#pragma once

#include <cstddef>
#include <span>

// Decodes a file block by block; a CR LF pair split across two blocks still
// reads as one LF.
class TextModeDecoder {
  public:
    // Decodes `block` into `out`, which must have room for block.size() + 1
    // characters, and returns how many it wrote. After a 0x1A has been met,
    // ended() is true and further blocks are ignored.
    std::size_t decode(std::span<const char> block, char* out);

    // Call once after the last block: writes a CR held back from the end of
    // the last block (at most one character) and returns how many it wrote.
    std::size_t finish(char* out);

    bool ended() const { return ended_; }

  private:
    bool crHeld_ = false;
    bool ended_ = false;
};

// Vectorised CR LF removal, with its scalar form beside it (see kernel.h),
// over one block in which a CR at the very end has no successor to look at
// (it is kept). No 0x1A handling. `out` may not
// overlap `in` and needs room for in.size() characters.
std::size_t dropCrBeforeLf(std::span<const char> in, char* out);
