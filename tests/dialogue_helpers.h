// The dialogue run on a scripted input, for its tests: what it wrote and
// its status, and a fixture with a small file to count.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "dialogue.h"
#include "temp_dir.h"
#include "texts.h"

struct Transcript {
    int status;
    std::string out;
    std::string err;
};

inline void noClear(std::ostream&) {}

inline Transcript converse(const std::string& input, const DialogueOptions& options = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runDialogue(in, out, err, noClear, options);
    return {status, out.str(), err.str()};
}

inline std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

inline std::string openFailedLine() {
    return std::string(kOpenFailed.view()) + "\n";
}

class Dialogue : public testing::Test {
  protected:
    TempDir dir;
    std::string file = dir.write("ru.txt", "\xE0\xE0\xE1\r\n");
};
