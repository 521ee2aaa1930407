// One file of a --format=json document as its entry is read: what it
// holds put into its counts, and each thing letterfreq never writes there
// (a letter that is none, or twice, or missing; more letters than
// characters; n-grams that are no lower-case letters, or that --top cut
// short) thrown as a BadDocument that names the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json_reader.h"

class FileEntry {
  public:
    FileEntry() = default;
    // The document's total, which has no name.
    static FileEntry total() {
        FileEntry entry;
        entry.total_ = true;
        return entry;
    }

    // Where the name and the counts go as they are read.
    DocumentFile& file() { return file_; }
    // `reason` with the entry it is about: "file "NAME": REASON", or "a
    // file: REASON" before its name comes.
    std::string placed(const std::string& reason) const;

    void addLetter(const std::string& letter, std::uint64_t count);
    void addNgramRow(std::string ngram, std::uint64_t count);
    // The n-gram object ends: its rows into the counts, checked.
    void endNgrams(std::uint64_t ngramLength, std::uint64_t ngramTotal);
    // The entry ends: every letter there, no more of them than characters.
    DocumentFile finish();

  private:
    std::string notLetters(const std::string& ngram, unsigned length) const;
    DocumentFile file_;
    std::array<bool, kLetterCount> lettersSeen_{};
    std::uint64_t letterSum_ = 0;
    bool sumOverflows_ = false;
    std::uint64_t ngramSum_ = 0;  // each n-gram is letters of the text: no more than they
    std::vector<std::pair<std::string, std::uint64_t>> ngramRows_;
    bool total_ = false;
};

// A document's files added up as they are read, for the check that its
// total, where it has one, is their sum.
class DocumentSum {
  public:
    void add(const LetterCounts& counts);
    void checkTotal(const LetterCounts& total) const;

  private:
    LetterCounts sum_;
    bool empty_ = true;
};

// Refuses a document of a version that this program cannot know: a newer
// major version, or none that letterfreq writes.
void checkVersion(std::string_view version);
