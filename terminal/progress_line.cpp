#include "progress_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kRedrawn = std::chrono::milliseconds(200);

std::string bytes(double count) {
    constexpr const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (count >= 1024 && unit + 1 < std::size(units)) {
        count /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", count, units[unit]);
    return text;
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}

ProgressLine::~ProgressLine() {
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
    const Clock::time_point now = Clock::now();
    if (now - start_ < kFirstShown || now - drawn_ < kRedrawn) {
        return;
    }
    drawn_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line;
    if (fileSize > 0) {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%3.0f%%  ",
                      100.0 * static_cast<double>(bytesRead) / static_cast<double>(fileSize));
        line += percent;
    }
    line += bytes(static_cast<double>(bytesRead)) + "  " +
            bytes(static_cast<double>(bytesRead) / seconds) + "/s";
    const std::size_t width = line.size();
    if (line.size() < width_) {
        line.append(width_ - line.size(), ' ');  // over the longer line before
    }
    err_ << '\r' << line << std::flush;
    width_ = std::max(width_, width);
}
