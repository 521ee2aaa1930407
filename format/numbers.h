// Numbers as every format prints them: six significant digits, a point.
#pragma once

#include <sstream>
#include <string>

inline std::string decimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
