// The analyser: holds the text of the last file read and the letter
// statistics of the last analysis.
#pragma once

#include <filesystem>
#include <vector>

#include "letter_counts.h"
#include "read_progress.h"
#include "stat.h"
#include "text_buffer.h"

class Analizator {
  public:
    TextBuffer text;          // the characters of the last file that could be read
    std::vector<STAT> stats;  // the last analysis, in report order

    Analizator() = default;
    Analizator(const Analizator&) = delete;
    Analizator& operator=(const Analizator&) = delete;

    // Replaces `text` with the file's characters, read by the text-mode rules.
    // Throws ReadFailure and changes nothing when the file cannot be opened.
    // Once it is open the old text is released, so that a big file can be
    // read again; a read that then fails (an error, or no memory for the
    // text) throws ReadFailure and leaves `text` empty.
    void readFile(const std::filesystem::path& path, const ReadProgress& progress = {});
    void readFile(const char* path) { readFile(std::filesystem::path(path)); }

    // Rebuilds `stats` from `text`: one entry per letter of kReportLetters.
    std::vector<STAT>& analyze();

    // The counts behind `stats`, for the views of the table.
    LetterCounts counts() const;

    // One letter's entry, counted by a pass of its own.
    STAT countLetter(char letter) const;
};
