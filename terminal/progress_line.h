// A line on standard error that shows how far a long read has come: after
// a second, the percent (when the size is known), the bytes read and the
// speed; drawn again at least once a second while the input stalls, so that
// a stall is told from a hang; erased when the read is over. Nothing where
// standard error is no terminal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <thread>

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
    void draw(Clock::time_point now);  // with the lock held
    void tick();

    std::ostream& err_;
    bool shown_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};
    std::size_t width_ = 0;  // of the line on the screen, 0 when there is none
    std::uint64_t bytesRead_ = 0;
    std::uint64_t fileSize_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread ticker_;  // redraws while no block comes
};
