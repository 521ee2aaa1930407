#include "report.h"

#include <string>
#include <utility>

#include "console.h"
#include "control_characters.h"

namespace {

// A table headed by its file's name, as head(1) heads each file's lines;
// a name with a control character quoted as a failure's line quotes it,
// so that it neither breaks the heading nor commands the terminal.
void writeFileHeading(std::ostream& out, std::string_view name, bool first) {
    if (!first) {
        out << '\n';
    }
    out << "==> ";
    writeVerbatim(out, shellQuoted(name));
    out << " <==\n";
}

bool ngramsInstead(const ReportOptions& options) {
    return options.tables == Tables::ngrams;
}

}  // namespace

// The total has the n-grams' table even of no files, as each file has it.
Report::Report(std::ostream& out, ReportOptions options) : out_(out), options_(std::move(options)) {
    if (options_.ngramLength > 1) {
        total_.ngrams = NgramCounts(options_.ngramLength);
    }
}

// What comes before the first file, written with the first thing written:
// where the first document turns out to be bad, --merge prints nothing.
void Report::open() {
    if (std::exchange(opened_, true)) {
        return;
    }
    if (options_.format == OutputFormat::csv && ngramsInstead(options_)) {
        writeNgramCsvHeader(out_, options_.ngrams.reference != nullptr);
    } else if (options_.format == OutputFormat::csv) {
        writeCsvHeader(out_, options_.view.compare);
    } else if (options_.format == OutputFormat::json) {
        json_.emplace(out_);
    }
}

FileTable Report::tableOf(std::string name, std::string_view encoding,
                          const LetterCounts& counts) const {
    FileTable table{std::move(name), encoding, counts.characters, makeView(counts, options_.view),
                    std::nullopt};
    if (!counts.ngrams.empty()) {
        table.ngrams = makeNgramView(counts.ngrams, options_.ngrams);
    }
    return table;
}

std::optional<std::string> Report::file(const FileResult& result, const PlainTable& plain) {
    if (options_.totalKept) {
        if (auto problem = total_.addChecked(result.counts, files_ == 0)) {
            return problem;
        }
    }
    const bool first = files_++ == 0;
    if (!options_.filesListed) {
        return std::nullopt;
    }
    open();
    const auto utf8Name = [&] {
        return result.nameForm == NameForm::utf8 ? std::string(result.name)
                                                 : utf8FromConsole(result.name);
    };
    switch (options_.format) {
        case OutputFormat::table:
            if (options_.headed) {
                writeFileHeading(out_, result.name, first);
            }
            if (result.detected) {
                writeEncodingLine(out_, result.encoding);
            }
            writeTables(result.counts, plain);
            break;
        case OutputFormat::csv:
            writeCsv(tableOf(utf8Name(), result.encoding, result.counts));
            break;
        case OutputFormat::json:
            json_->add(tableOf(utf8Name(), result.encoding, result.counts));
            break;
    }
    return std::nullopt;
}

void Report::solved(const SolvedFile& file) {
    const bool first = files_++ == 0;
    open();
    if (options_.format == OutputFormat::json) {
        json_->beginSolved(
            file.nameForm == NameForm::utf8 ? std::string(file.name) : utf8FromConsole(file.name),
            file.encoding, file.facts);
        return;
    }
    if (options_.headed) {
        writeFileHeading(out_, file.name, first);
    }
    if (file.detected) {
        writeEncodingLine(out_, file.encoding);
    }
    writeSolutionLines(out_, file.facts);
    tablePlaintext_ = PlaintextWriter(verbatimTakesUtf8());
}

void Report::plaintext(std::string_view utf8) {
    if (options_.format == OutputFormat::json) {
        json_->plaintext(utf8);
    } else {
        tablePlaintext_.write(out_, utf8);
    }
}

void Report::endSolved() {
    if (options_.format == OutputFormat::json) {
        json_->endSolved();
    } else {
        tablePlaintext_.finish(out_);
    }
}

void Report::writeTables(const LetterCounts& counts, const PlainTable& plain) {
    if (!ngramsInstead(options_)) {
        if (plain && options_.view == ViewOptions{} && !options_.style.chart) {
            plain(out_);
        } else {
            writeTable(out_, makeView(counts, options_.view), options_.style);
        }
    }
    if (options_.tables == Tables::lettersThenNgrams && !counts.ngrams.empty()) {
        out_ << '\n';
    }
    if (options_.tables != Tables::letters && !counts.ngrams.empty()) {
        writeNgramTable(out_, makeNgramView(counts.ngrams, options_.ngrams), options_.style);
    }
}

// With n-grams, their rows stand for the letters' (as their table does).
void Report::writeCsv(const FileTable& table) {
    if (ngramsInstead(options_)) {
        writeNgramCsvRows(out_, table);
    } else {
        writeCsvRows(out_, table);
    }
}

void Report::finish(bool severalFiles) {
    // A JSON document has the same shape whatever the number of files, and
    // the total alone is all there is without the files.
    const bool shown = options_.format == OutputFormat::json || !options_.filesListed ||
                       (severalFiles && files_ > 0);
    open();
    if (options_.solving) {
        if (json_) {
            json_->finish(std::nullopt);  // a plaintext adds up to nothing
        }
        return;
    }
    switch (options_.format) {
        case OutputFormat::table:
            if (shown) {
                if (options_.filesListed && files_ > 0) {
                    out_ << '\n';
                }
                writeTotalHeading(out_);
                writeTables(total_, {});
            }
            break;
        case OutputFormat::csv:
            if (shown) {
                writeCsv(tableOf("", "", total_));  // no file has an empty name
            }
            break;
        case OutputFormat::json:
            json_->finish(tableOf("", "", total_));
            break;
    }
}
