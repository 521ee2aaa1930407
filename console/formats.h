// The table, CSV and JSON forms of letter counts under the view options.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "letter_counts.h"
#include "letter_view.h"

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

// One file's counts, with its name in UTF-8 and the encoding it was read in.
struct NamedCounts {
    std::string name;
    LetterCounts counts;
    std::string_view encoding;
};

// The Windows-1251 letter in UTF-8, as CSV and JSON write it.
std::string utf8Letter(unsigned char letter);

// "=== Итого ===", the line before the total of several files: no file's
// heading looks like it (theirs are "==> FILE <==").
void writeTotalHeading(std::ostream& out);

// "Кодировка: NAME", the line before a table whose encoding was detected.
void writeEncodingLine(std::ostream& out, std::string_view encoding);

// RFC 4180, in UTF-8: the header line, then one row per file per letter.
void writeCsvHeader(std::ostream& out, const ViewOptions& options);
void writeCsvRows(std::ostream& out, const NamedCounts& file, const ViewOptions& options);

// One document, in UTF-8: every file, and the total when there is one.
void writeJson(std::ostream& out, const std::vector<NamedCounts>& files,
               const std::optional<LetterCounts>& total, const ViewOptions& options);
