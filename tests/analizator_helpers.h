// Small readers of an analyser's state for the tests.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "analizator.h"
#include "read_failure.h"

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

// What readFile reports, or nothing when it reads the file.
inline std::optional<ReadFailure::Kind> failureOf(Analizator& analizator, const std::string& path) {
    try {
        analizator.readFile(path.c_str());
    } catch (const ReadFailure& failure) {
        return failure.kind;
    }
    return std::nullopt;
}
