/*
 * Writes the counts of files, and then their total, as tables, CSV or JSON. A FileOutput is used
 * in a fixed order: the constructor writes what opens the output, file or documentFile is called
 * for each file as it comes, and finish closes it. For CSV and JSON the counts first go through
 * tableOf, while the plain tables are drawn from them directly. The object keeps a reference to
 * the stream and to the Options, so both must outlive it.
 */
#include "file_output.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// No screen is wider: a wider COLUMNS would only make bars that take
// minutes and gigabytes to write.
constexpr std::size_t kWidestScreen = 1024;

// COLUMNS wins, as for ls(1), where it is a width at all; then the
// terminal's width; 80 in a file or pipe.
std::size_t outputColumns() {
    // The whole variable has to be a positive number. "200x", "0" or a number too large for size_t
    // is passed over in favour of the terminal's width, whereas "5000" is accepted and cut to
    // 1024.
    if (const char* columns = std::getenv("COLUMNS")) {
        std::size_t value = 0;
        const char* end = columns + std::strlen(columns);
        const auto [stop, error] = std::from_chars(columns, end, value);
        if (error == std::errc() && stop == end && value > 0) {
            return std::min(value, kWidestScreen);
        }
    }
    return std::min(terminalColumns().value_or(80), kWidestScreen);
}

// A table headed by its file's name, as head(1) heads each file's lines.
void writeFileHeading(std::ostream& out, std::string_view name, bool first) {
    if (!first) {
        out << '\n';
    }
    out << "==> ";
    writeVerbatim(out, name);
    out << " <==\n";
}

}  // namespace

// The console's width and bar glyphs are looked up just for a chart; without one the style keeps
// its defaults.
TableStyle tableStyle(const Options& options) {
    TableStyle style;
    style.chart = options.chart;
    if (options.chart) {
        style.columns = outputColumns();
        style.glyphs = barGlyphs();
    }
    return style;
}

FileOutput::FileOutput(std::ostream& out, const Options& options)
    : out_(out),
      options_(options),
      style_(tableStyle(options)),
      headed_(options.files.size() > 1 && !options.merge) {
    // json_ is filled for the JSON format and for no other. file and finish rely on this when they
    // use it unchecked.
    if (options.format == OutputFormat::csv && options.ngramLength > 1) {
        writeNgramCsvHeader(out_);
    } else if (options.format == OutputFormat::csv) {
        writeCsvHeader(out_, options.view.compare);
    } else if (options.format == OutputFormat::json) {
        json_.emplace(out_);
    }
}

FileTable FileOutput::tableOf(std::string name, std::string_view encoding,
                              const LetterCounts& counts) const {
    FileTable table{std::move(name), encoding, counts.characters, makeView(counts, options_.view),
                    std::nullopt};
    // Without n-grams the field stays empty, which is distinct from a view with no rows.
    if (!counts.ngrams.empty()) {
        table.ngrams = makeNgramView(counts.ngrams, options_.ngrams);
    }
    return table;
}

void FileOutput::file(const std::string& name, const LetterCounts& counts, Encoding encoding,
                      bool detected) {
    // Cleared in each format, but it matters for tables: it decides the blank line between
    // headings here and the one before the total in finish.
    const bool first = std::exchange(firstFile_, false);
    switch (options_.format) {
        case OutputFormat::table:
            if (headed_) {
                writeFileHeading(out_, name, first);
            }
            if (detected) {
                writeEncodingLine(out_, encodingName(encoding));
            }
            writeTables(counts);
            break;
        case OutputFormat::csv:
            // The name is converted because CSV and JSON are written in UTF-8, while a table's
            // heading takes it in the console's own encoding.
            writeCsv(tableOf(utf8FromConsole(name), encodingName(encoding), counts));
            break;
        case OutputFormat::json:
            json_->add(tableOf(utf8FromConsole(name), encodingName(encoding), counts));
            break;
    }
}

// With n-grams, their table stands for the letters' (as their CSV does).
void FileOutput::writeTables(const LetterCounts& counts) {
    if (options_.ngramLength > 1) {
        writeNgramTable(out_, makeNgramView(counts.ngrams, options_.ngrams), style_);
    } else {
        writeTable(out_, makeView(counts, options_.view), style_);
    }
}

void FileOutput::writeCsv(const FileTable& table) {
    if (options_.ngramLength > 1) {
        writeNgramCsvRows(out_, table);
    } else {
        writeCsvRows(out_, table);
    }
}

void FileOutput::documentFile(std::string name, std::string_view encoding,
                              const LetterCounts& counts) {
    // For tables and CSV json_ is empty and the call does nothing, so a merge in those formats
    // shows its total alone. The name is already UTF-8 and must not be converted again.
    if (json_) {
        json_->add(tableOf(std::move(name), encoding, counts));
    }
}

void FileOutput::finish(const std::optional<LetterCounts>& total) {
    switch (options_.format) {
        case OutputFormat::table:
            if (total) {
                // After a merge no table has come before, so firstFile_ is still true and the
                // total starts without a blank line.
                if (!firstFile_) {
                    out_ << '\n';
                }
                writeTotalHeading(out_);
                writeTables(*total);
            }
            break;
        case OutputFormat::csv:
            if (total) {
                writeCsv(tableOf("", "", *total));  // no file has an empty name
            }
            break;
        case OutputFormat::json:
            // Called with or without a total, since the JSON document has to be closed either way.
            json_->finish(total ? std::optional(tableOf("", "", *total)) : std::nullopt);
            break;
    }
}
