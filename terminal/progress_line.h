// A line on standard error that shows how far a long read has come: after
// a second, the percent (when the size is known), the bytes read and the
// speed; erased when the read is over. Nothing where standard error is no
// terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "read_progress.h"

class ProgressLine {
  public:
    ProgressLine(std::ostream& err, bool shown);
    ~ProgressLine();  // erases the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What the reader calls after each block; nothing when not shown.
    ReadProgress callback();

  private:
    using Clock = std::chrono::steady_clock;

    void update(std::uint64_t bytesRead, std::uint64_t fileSize);

    std::ostream& err_;
    bool shown_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};
    std::size_t width_ = 0;  // of the line on the screen, 0 when there is none
};
