// The analyser: holds the text of the last file read and the letter
// statistics of the last analysis.
#pragma once

#include <array>
#include <vector>

#include "stat.h"
#include "text_buffer.h"

// The 66 letters in the order of the report: а..я, А..Я, ё, Ё.
inline constexpr std::array<unsigned char, 66> kReportLetters = [] {
    std::array<unsigned char, 66> letters{};
    std::size_t next = 0;
    for (unsigned code = 0xE0; code <= 0xFF; ++code) {
        letters[next++] = static_cast<unsigned char>(code);
    }
    for (unsigned code = 0xC0; code <= 0xDF; ++code) {
        letters[next++] = static_cast<unsigned char>(code);
    }
    letters[next++] = 0xB8;  // ё
    letters[next++] = 0xA8;  // Ё
    return letters;
}();

class Analizator {
  public:
    TextBuffer text;          // the characters of the last file that could be read
    std::vector<STAT> stats;  // the last analysis, in report order

    Analizator() = default;
    Analizator(const Analizator&) = delete;
    Analizator& operator=(const Analizator&) = delete;

    // Replaces `text` with the file's characters, read by the text-mode rules.
    // Throws a `char*` message and changes nothing when the file cannot be
    // opened. Once it is open the old text is released, so that a big file
    // can be read again; a read that then fails (an error, or no memory
    // for the text) throws its message and leaves `text` empty.
    void readFile(const char* path);

    // Rebuilds `stats` from `text`: one entry per letter of kReportLetters.
    std::vector<STAT>& analyze();

    // One letter's entry, counted by a pass of its own.
    STAT countLetter(char letter) const;
};
