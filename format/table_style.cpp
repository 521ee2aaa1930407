#include "table_style.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "console_window.h"

namespace {

// No screen is wider: a wider COLUMNS would only make bars that take
// minutes and gigabytes to write.
constexpr std::size_t kWidestScreen = 1024;

// COLUMNS wins, as for ls(1), where it is a width at all; then the
// terminal's width; 80 in a file or pipe.
std::size_t outputColumns() {
    if (const char* columns = std::getenv("COLUMNS")) {
        std::size_t value = 0;
        const char* end = columns + std::strlen(columns);
        const auto [stop, error] = std::from_chars(columns, end, value);
        if (error == std::errc() && stop == end && value > 0) {
            return std::min(value, kWidestScreen);
        }
    }
    return std::min(terminalColumns().value_or(80), kWidestScreen);
}

}  // namespace

TableStyle consoleTableStyle(bool chart) {
    TableStyle style;
    style.chart = chart;
    if (chart) {
        style.columns = outputColumns();
        style.glyphs = barGlyphs();
    }
    return style;
}
