// Rows of a view as bytes: the table (Windows-1251, for the console), CSV
// and JSON (UTF-8). A format is handed the view, made once per table, and
// its own few settings; it knows nothing of how the counts were made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console.h"
#include "letter_view.h"
#include "ngram_view.h"
#include "solution_format.h"

enum class OutputFormat { table, csv, json };

// How the table is drawn: with a bar after each row or not, and for the bar
// the width it may reach and its characters ('#' where there are none).
struct TableStyle {
    bool chart = false;
    std::size_t columns = 80;
    std::optional<BarGlyphs> glyphs;
};

// The header line and the rows, in Windows-1251 but for the bars, which are
// in the console's encoding; under a comparison, its two figures below.
void writeTable(std::ostream& out, const LetterView& view, const TableStyle& style);

// The n-gram table: "Биграмма" or "Триграмма", then a row per n-gram, its
// letters in Windows-1251, with bars as the letter table has them; under a
// comparison, the reference's share and the difference, and chi-squared below.
void writeNgramTable(std::ostream& out, const NgramView& view, const TableStyle& style);

// "=== Итого ===", the line before the total of several files: no file's
// heading looks like it (theirs are "==> FILE <==").
void writeTotalHeading(std::ostream& out);

// "Кодировка: NAME", the line before a table whose encoding was detected.
void writeEncodingLine(std::ostream& out, std::string_view encoding);

// One file's table for CSV and JSON, or the total's (no name, no encoding).
struct FileTable {
    std::string name;  // UTF-8: see validUtf8
    std::string_view encoding;
    std::uint64_t characters = 0;
    LetterView view;
    std::optional<NgramView> ngrams = std::nullopt;  // when they were counted
};

// RFC 4180, in UTF-8: the header line, then one row per file per letter.
void writeCsvHeader(std::ostream& out, bool compared);
void writeCsvRows(std::ostream& out, const FileTable& table);
// The same for n-grams: one row per file per n-gram.
void writeNgramCsvHeader(std::ostream& out, bool compared);
void writeNgramCsvRows(std::ostream& out, const FileTable& table);

// One JSON document, in UTF-8, written as the files come: every file, and
// the total when there is one.
class JsonDocument {
  public:
    explicit JsonDocument(std::ostream& out);
    void add(const FileTable& file);
    void finish(const std::optional<FileTable>& total);
    // A solved ciphertext's entry: what the solver found, then its
    // plaintext (UTF-8, well-formed when whole) piece by piece, then its end.
    void beginSolved(std::string_view name, std::string_view encoding, const SolutionFacts& facts);
    void plaintext(std::string_view utf8);
    void endSolved();

  private:
    std::ostream& out_;
    bool first_ = true;
};
