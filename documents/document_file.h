// One file of a --format=json document as its entry is read: what it
// holds put into its counts, and each thing letterfreq never writes there
// (a letter that is none, or twice, or missing; more letters than
// characters; n-grams that are no lower-case letters, or that --top cut
// short) thrown as a BadDocument that names the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "json_reader.h"

class FileEntry {
  public:
    // Where the name and the counts go as they are read.
    DocumentFile& file() { return file_; }
    // "file "NAME": " before each reason, "a file: " before its name comes.
    std::string where() const;

    void addLetter(const std::string& letter, std::uint64_t count);
    void addNgramRow(std::string ngram, std::uint64_t count);
    // The n-gram object ends: its rows into the counts, checked.
    void endNgrams(std::uint64_t ngramLength, std::uint64_t ngramTotal);
    // The entry ends: every letter there, no more of them than characters.
    DocumentFile finish();

  private:
    DocumentFile file_;
    std::array<bool, kLetterCount> lettersSeen_{};
    std::uint64_t letterSum_ = 0;
    bool sumOverflows_ = false;
    std::vector<std::pair<std::string, std::uint64_t>> ngramRows_;
};
