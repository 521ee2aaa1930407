// The analyser: holds the text of the last file read and the letter
// statistics of the last analysis.
#pragma once

#include <filesystem>
#include <vector>

#include "encodings.h"
#include "letter_counts.h"
#include "read_progress.h"
#include "stat.h"
#include "text_buffer.h"

class Analizator {
  public:
    TextBuffer text;          // the characters of the last file that could be read
    std::vector<STAT> stats;  // the last analysis, in report order

    // The encoding that each text is read and counted in: Windows-1251
    // unless told otherwise, the one its start shows, or the one given
    // unless its start shows another beyond doubt.
    // `ngramLength` 2 or 3: analyze() counts those n-grams too. `jobs`: the
    // threads that analyze() counts on, 0 for one per processor available.
    explicit Analizator(EncodingChoice encoding = {Encoding::cp1251}, unsigned ngramLength = 1,
                        unsigned jobs = 0)
        : choice_(encoding), ngramLength_(ngramLength), jobs_(jobs) {}
    Analizator(const Analizator&) = delete;
    Analizator& operator=(const Analizator&) = delete;

    // Replaces `text` with the file's characters, read by the text-mode rules.
    // Throws ReadFailure and changes nothing when the file cannot be opened.
    // Once it is open the old text is released, so that a big file can be
    // read again; a read that then fails (an error, or no memory for the
    // text) throws ReadFailure and leaves `text` empty.
    void readFile(const std::filesystem::path& path, const ReadProgress& progress = {});

    // Rebuilds `stats` from `text`, counted once in the encoding it was read
    // in by the counter that every source uses: one entry per letter, in
    // the order of kLetters.
    std::vector<STAT>& analyze();

    // What the last analysis counted, for the views of the table, and the
    // encoding of the text.
    const LetterCounts& counts() const { return counts_; }
    Encoding encoding() const { return encoding_; }
    // Whether the text's bytes chose its encoding, rather than the choice.
    bool encodingDetected() const { return !choice_.given || encoding_ != *choice_.given; }

    // One letter's entry, counted by a pass of its own over the bytes: the
    // letter is its Windows-1251 byte, and the share is of bytes, so it is
    // the entry only of a Windows-1251 text without CR LF (analyze() counts
    // every encoding); the byte-at-a-time reference that analyze() is held to.
    STAT countLetter(char letter) const;

  private:
    EncodingChoice choice_;
    unsigned ngramLength_;
    unsigned jobs_;
    Encoding encoding_ = Encoding::cp1251;
    LetterCounts counts_;
};
