// The text-mode reading rules of a Windows runtime, applied by the program
// itself to bytes read in binary: CR LF reads as LF, a lone CR stays, and a
// 0x1A byte ends the text. In UTF-16 the rules apply to its units, not to
// its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cr_lf.h"
#include "encodings.h"

// Room that decode() and finish() may need beyond a block's own size: in
// UTF-16, a CR unit held from before and a byte held that completes a
// unit, after a block of odd size.
inline constexpr std::size_t kTextModeSlack = 3;

// A block's raw bytes to be counted as they stand (up to a 0x1A), and what
// the text-mode rules change in their count of characters: one less for
// each CR that an LF follows, one more for a CR held back by decode().
// A CR LF pair drops only a CR, which is no letter and never part of a
// UTF-8 sequence, so nothing else of the count changes.
struct TextModeView {
    std::span<const char> bytes;
    std::int64_t characterChange = 0;
};

// Decodes a file block by block; a CR LF pair split across two blocks still
// reads as one LF, and in UTF-16 a unit split across them is one unit.
class TextModeDecoder {
  public:
    explicit TextModeDecoder(Encoding encoding = Encoding::cp1251)
        : unitWidth_(isUtf16(encoding) ? 2 : 1), bigEndian_(encoding == Encoding::utf16be) {}

    // Decodes `block` into `out`, which must have room for block.size() +
    // kTextModeSlack bytes, and returns how many it wrote. After the end of
    // the text (0x1A) has been met, ended() is true and further blocks are
    // ignored.
    std::size_t decode(std::span<const char> block, char* out);

    // The same rules without copying, for single-byte encodings and UTF-8
    // (not UTF-16): the block as it stands. After it, only view() and
    // finish() may follow.
    TextModeView view(std::span<const char> block);

    // Call once after the last block: writes what was held back from its
    // end (a CR; in UTF-16 a CR unit, or a lone last byte) and returns how
    // many bytes it wrote.
    std::size_t finish(char* out);

    bool ended() const { return ended_; }

  private:
    std::size_t decodeUnits(std::span<const char> block, char* out);

    std::size_t unitWidth_;
    bool bigEndian_;
    bool crHeld_ = false;     // decode(): a CR at a block's end, not yet written
    bool crCounted_ = false;  // view(): a CR at a block's end, counted as a character
    bool ended_ = false;
    bool byteHeld_ = false;  // UTF-16: the first byte of a unit the block cut
    char heldByte_ = 0;
};
