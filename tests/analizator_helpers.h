// Small readers of an analyser's state for the tests.
#pragma once

#include <stdexcept>
#include <string>

#include "analizator.h"

inline std::string textOf(const Analizator& analizator) {
    return {analizator.text.begin(), analizator.text.end()};
}

inline const STAT& entryFor(const Analizator& analizator, unsigned char letter) {
    for (const STAT& stat : analizator.stats) {
        if (static_cast<unsigned char>(stat.letter) == letter) {
            return stat;
        }
    }
    throw std::runtime_error("letter missing from the statistics");
}

// The message that readFile throws, or an empty string when it throws none.
inline std::string failureOf(Analizator& analizator, const std::string& path) {
    try {
        analizator.readFile(path.c_str());
    } catch (char* msg) {
        return msg;
    }
    return {};
}
