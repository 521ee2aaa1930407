/*
 * Counts the letters of each operand in turn and writes the results as tables, CSV or JSON.
 * runFiles drives it: countFile gives a file's counts or reports why there are none, and the
 * counts are added to a running total and kept in a list. Tables and CSV rows go out as each file
 * is done, while JSON is written once at the end from that list. An unreadable file is skipped and
 * remembered for the exit status; a failure of the output ends the run at once.
 */
#include "file_runner.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "failure_report.h"
#include "input_file.h"
#include "parallel_counter.h"
#include "progress_line.h"
#include "read_failure.h"
#include "texts.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// The file's counts, or nothing after its failure has been reported.
std::optional<StreamCount> countFile(const std::string& name, EncodingChoice encoding,
                                     unsigned jobs, std::ostream& err) {
    // The progress line lives inside the try block, so it is destroyed before the handler writes
    // its message to the same stream.
    try {
        ProgressLine progress(err, standardErrorIsTerminal());
        // Only the exact name "-" means standard input; "./-" goes the way of a file.
        InputFile file =
            name == "-" ? InputFile::standardInput() : InputFile::open(operandPath(name));
        return countParallel(file, encoding, jobs, progress.callback());
    } catch (const ReadFailure& failure) {
        reportFailure(err, name, readFailureReason(failure));
        return std::nullopt;
    }
}

// A table headed by its file's name, as head(1) heads each file's lines,
// with its encoding where that was detected.
void writeHeadedTable(std::ostream& out, std::string_view name, bool first,
                      const std::optional<std::string_view>& detected, const LetterView& view,
                      const TableStyle& style) {
    // The blank line separates tables, so there is none before the first.
    if (!first) {
        out << '\n';
    }
    out << "==> ";
    writeVerbatim(out, name);
    out << " <==\n";
    if (detected) {
        writeEncodingLine(out, *detected);
    }
    writeTable(out, view, style);
}

// COLUMNS wins, as for ls(1); then the terminal's width; 80 in a file or pipe.
std::size_t outputColumns() {
    // The whole value must be a positive number that fits: "120" gives 120, while "120x", "0" and
    // an empty value are passed over for the terminal's width.
    if (const char* columns = std::getenv("COLUMNS")) {
        std::size_t value = 0;
        const char* end = columns + std::strlen(columns);
        const auto [stop, error] = std::from_chars(columns, end, value);
        if (error == std::errc() && stop == end && value > 0) {
            return value;
        }
    }
    return terminalColumns().value_or(80);
}

}  // namespace

// Writes nothing for JSON, whose total belongs inside the one document that writeJson makes.
void writeTotal(std::ostream& out, const LetterCounts& total, const Options& options) {
    if (options.format == OutputFormat::table) {
        writeTotalHeading(out);
        writeTable(out, makeView(total, options.view), tableStyle(options));
    } else if (options.format == OutputFormat::csv) {
        writeCsvRows(out, {"", total, ""}, options.view);  // no file has an empty name
    }
}

TableStyle tableStyle(const Options& options) {
    TableStyle style;
    style.chart = options.chart;
    // The width and the glyphs are looked up only for a chart; otherwise the style keeps its
    // defaults.
    if (options.chart) {
        style.columns = outputColumns();
        style.glyphs = barGlyphs();
    }
    return style;
}

int runFiles(const Options& options, std::ostream& out, std::ostream& err) {
    const TableStyle style = tableStyle(options);
    const unsigned jobs = options.jobs != 0 ? options.jobs : availableProcessors();
    // Counts the operands, not the successes: with two files of which one fails, the other still
    // gets its heading and a total.
    const bool several = options.files.size() > 1;
    std::vector<NamedCounts> analysed;
    LetterCounts total;
    bool anyFailed = false;
    if (options.format == OutputFormat::csv) {
        writeCsvHeader(out, options.view);
    }
    for (const std::string& name : options.files) {
        const std::optional<StreamCount> counted = countFile(name, options.encoding, jobs, err);
        if (!counted) {
            anyFailed = true;
            continue;
        }
        const LetterCounts& counts = counted->counts;
        const std::string_view encoding = encodingName(counted->encoding);
        // Empty where the encoding was not detected, so that the tables carry an encoding line
        // only for a detected one.
        const std::optional<std::string_view> detected =
            counted->detected ? std::optional(encoding) : std::nullopt;
        total += counts;
        // Cleared so that an error left over from reading is not given as the reason if the output
        // fails.
        errno = 0;
        switch (options.format) {
            case OutputFormat::table:
                if (several) {
                    // "First" means that nothing has been analysed yet, so a failed file before
                    // this one leaves no stray blank line.
                    writeHeadedTable(out, name, analysed.empty(), detected,
                                     makeView(counts, options.view), style);
                } else {
                    if (detected) {
                        writeEncodingLine(out, *detected);
                    }
                    writeTable(out, makeView(counts, options.view), style);
                }
                break;
            case OutputFormat::csv:
                writeCsvRows(out, {utf8FromConsole(name), counts, encoding}, options.view);
                break;
            case OutputFormat::json:
                break;
        }
        // Needed in every format: JSON is written from this list, and its being empty also decides
        // the first heading and whether there is a total.
        analysed.push_back({utf8FromConsole(name), counts, encoding});
        // Flushing after each file shows its result before the next is read, and finds a failed
        // output early. EIO stands in where the system left no error number.
        if (!out.flush()) {
            reportFailure(err, kStandardOutput, systemReason(errno != 0 ? errno : EIO));
            return kExitFailure;
        }
    }
    errno = 0;
    // One operand needs no total, and when every file failed there is nothing to add up.
    if (several && !analysed.empty()) {
        if (options.format == OutputFormat::table) {
            out << '\n';
            writeTotal(out, total, options);
        } else if (options.format == OutputFormat::csv) {
            writeTotal(out, total, options);
        }
    }
    // Written even when no file could be read, so the output is still one JSON document, with an
    // empty list of files.
    if (options.format == OutputFormat::json) {
        writeJson(out, analysed, several ? std::optional(total) : std::nullopt, options.view);
    }
    if (!out.flush()) {
        reportFailure(err, kStandardOutput, systemReason(errno != 0 ? errno : EIO));
        return kExitFailure;
    }
    // Reached only when the output succeeded, so a failure here means that at least one file could
    // not be counted.
    return anyFailed ? kExitFailure : kExitSuccess;
}
