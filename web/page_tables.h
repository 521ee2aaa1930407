// The tables of the page, ready to draw: for each file and the total, the
// title, the tables (caption, the command line's column titles, the rows as
// the exports write their numbers, the bars) and the figures, as a
// JavaScript object that the page only draws.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json_reader.h"
#include "report.h"

// A file as the worker counted it: its document read back, and whether its
// encoding was told from the text.
struct CountedFile {
    DocumentFile document;
    bool detected = false;
};

// The encoding as the page names it: "cp1251 (определена)", or "(задана)";
// "—" where no character was there to tell it.
std::string encodingNote(std::string_view encoding, bool detected, std::uint64_t characters);

// {sections: [{title, about, tables: [{caption, headings, rows, chart: {title,
// bars: [{label, share, reference?}]}}], figures: [{label, value}], heat?:
// {letters, counts}}]}: the files' sections, then the total's where there
// are several files. `options` are the report's: the view, and which tables.
emscripten::val pageTables(std::span<const CountedFile> files, const LetterCounts& total,
                           const ReportOptions& options);
