// The one step at the head of every source that tells the encoding: the
// text's raw bytes are offered a chunk at a time until the detection window
// (see detectEncoding) is full, or the text ends. Every source offers the
// same chunks, so every front end gets the same answer for the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "encoding_detector.h"
#include "encodings.h"

class EncodingFinder {
  public:
    // The chunks that the sources offer: every one this long but the last,
    // so that a chunk starts at an even offset, as a UTF-16 unit does.
    static constexpr std::size_t kChunk = kDetectionWindow;

    explicit EncodingFinder(EncodingChoice choice);

    bool known() const { return encoding_.has_value(); }
    Encoding encoding() const { return encoding_.value_or(Encoding::cp1251); }

    // Looks at the next chunk of raw bytes; true once the encoding is known.
    bool offer(std::span<const char> chunk);
    // The text has ended: decides by what there is.
    void finish();

    // The bytes of the chunks before the one where the window begins, all
    // plain (see plainByte): the same characters in every encoding but
    // UTF-16, where they are half as many units, and no letter in any.
    std::uint64_t plainBytes() const { return plainBytes_; }

  private:
    void decide();

    EncodingChoice choice_;
    std::optional<Encoding> encoding_;
    std::uint64_t plainBytes_ = 0;
    std::uint64_t offered_ = 0;
    std::optional<std::uint64_t> windowStart_;
    std::vector<char> window_;
};
