#include "progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <system_error>

#include "console.h"
#include "console_window.h"
#include "translation.h"

namespace {

constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kRedrawn = std::chrono::milliseconds(200);
constexpr auto kStallRedrawn = std::chrono::seconds(1);

std::string bytes(double count) {
    constexpr const char* units[] = {// TRANSLATORS: units of bytes, in the progress line.
                                     markedForTranslation("B"), markedForTranslation("KiB"),
                                     markedForTranslation("MiB"), markedForTranslation("GiB"),
                                     markedForTranslation("TiB")};
    std::size_t unit = 0;
    while (count >= 1024 && unit + 1 < std::size(units)) {
        count /= 1024;
        ++unit;
    }
    // A point whatever the locale: printf's follows it, and Windows' "RUS"
    // has a comma.
    const long long tenths = std::llround(count * 10);
    const std::string text = unit == 0
                                 ? std::to_string(std::llround(count))
                                 : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    return text + " " + translated(units[unit]);
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {
    if (shown_) {
        try {
            ticker_ = std::thread([this] { tick(); });
        } catch (const std::system_error&) {
            // no redraw while stalled, then: the blocks still draw it
        }
    }
}

ProgressLine::~ProgressLine() {
    if (ticker_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_one();
        ticker_.join();
    }
    if (const std::size_t columns = errorTerminalColumns().value_or(0); columns > 0) {
        width_ = std::min(width_, columns - 1);
    }
    if (width_ > 0) {
        err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    }
}

ReadProgress ProgressLine::callback() {
    if (!shown_) {
        return {};
    }
    return [this](std::uint64_t bytesRead, std::uint64_t fileSize) { update(bytesRead, fileSize); };
}

void ProgressLine::update(std::uint64_t bytesRead, std::uint64_t fileSize) {
    const std::lock_guard lock(mutex_);
    bytesRead_ = bytesRead;
    fileSize_ = fileSize;
    const Clock::time_point now = Clock::now();
    if (now - drawn_ >= kRedrawn) {
        draw(now);
    }
}

void ProgressLine::tick() {
    std::unique_lock lock(mutex_);
    try {
        while (!stopped_.wait_for(lock, kStallRedrawn, [this] { return stopping_; })) {
            const Clock::time_point now = Clock::now();
            if (now - drawn_ >= kStallRedrawn) {
                draw(now);
            }
        }
    } catch (...) {
        // No memory for a line: the count goes on without it, and the
        // thread ends rather than letting the exception end the program.
    }
}

void ProgressLine::draw(Clock::time_point now) {
    if (now - start_ < kFirstShown) {
        return;
    }
    drawn_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string percent;
    if (fileSize_ > 0 && bytesRead_ <= fileSize_) {  // a file that grows has no end to measure by
        char text[16];
        std::snprintf(text, sizeof text, "%3.0f%%",
                      100.0 * static_cast<double>(bytesRead_) / static_cast<double>(fileSize_));
        percent = text;
    }
    const std::string total = bytes(static_cast<double>(bytesRead_));
    const std::string rate = bytes(static_cast<double>(bytesRead_) / seconds);
    // TRANSLATORS: the bytes read, and how many a second.
    const std::string counted = filledIn(translated("%s  %s/s"), {total, rate});
    std::string line = percent.empty() ? counted : percent + "  " + counted;
    // Within one row of the terminal, which a line that wraps leaves behind
    // when it is erased: the percentage alone, or nothing, where it is narrow
    // (and the longer line before, a row narrower since, erased as far).
    const std::size_t columns = errorTerminalColumns().value_or(0);
    if (columns > 0) {
        if (charactersIn(line) >= columns) {
            line = charactersIn(percent) < columns ? percent : std::string();
        }
        width_ = std::min(width_, columns - 1);
    }
    const std::size_t width = charactersIn(line);
    if (width < width_) {
        line.append(width_ - width, ' ');  // over the longer line before
    }
    err_ << '\r';
    writeVerbatim(err_, line);  // translated: in the console's encoding already
    err_ << std::flush;
    width_ = std::max(width_, width);
}
