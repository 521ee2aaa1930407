// The end of the pipeline, written once for every front end: configured
// once per run, it takes each file's result and then the total, and writes
// them in the format chosen. The dialogue, the command line, --merge and
// the page all feed it; none of them formats or adds counts itself.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "formats.h"
#include "letter_counts.h"

// Which tables a file's result shows.
enum class Tables {
    letters,            // the letters' (n-grams, when counted, in CSV and JSON beside them)
    ngrams,             // the n-grams' in place of the letters'
    lettersThenNgrams,  // both, one after the other (the dialogue)
};

struct ReportOptions {
    OutputFormat format = OutputFormat::table;
    ViewOptions view;
    NgramViewOptions ngrams;
    Tables tables = Tables::letters;
    unsigned ngramLength = 1;  // of the n-grams counted beside the letters (1: none)
    TableStyle style;
    bool headed = false;      // each file's table headed by its name, as head(1) heads files
    bool filesListed = true;  // false: the total alone (--merge's table and CSV)
    bool totalKept = true;    // false: no total to show, so none is added up (the dialogue)
    bool solving = false;     // the files are ciphertexts, solved (solved()): no counts, no total
};

// A file's name as the front end has it: as the user gave it, in the
// console's encoding, or in UTF-8 (a document's).
enum class NameForm { console, utf8 };

struct FileResult {
    std::string_view name;
    NameForm nameForm = NameForm::console;
    std::string_view encoding;
    bool detected = false;  // the encoding was told from the text, and is named before its table
    const LetterCounts& counts;
};

// A ciphertext solved: the file, and what the solver found; its plaintext
// follows.
struct SolvedFile {
    std::string_view name;
    NameForm nameForm = NameForm::console;
    std::string_view encoding;
    bool detected = false;
    SolutionFacts facts;
};

// Where the caller has a printer of its own for the plain letter table
// (the default view, no chart): the dialogue's analyser prints itself.
using PlainTable = std::function<void(std::ostream&)>;

class Report {
  public:
    // What comes before the first file (CSV's header line, the opening of
    // the JSON document) is written with the first file or the total.
    Report(std::ostream& out, ReportOptions options);

    // One file's result, written as it comes, and added to the total.
    // Where the counts cannot be added (see LetterCounts::addChecked),
    // nothing is written and the reason comes back.
    [[nodiscard]] std::optional<std::string> file(const FileResult& result,
                                                  const PlainTable& plain = {});

    // A solved ciphertext: what the solver found, then its plaintext (UTF-8)
    // in pieces as it is deciphered, then its end.
    void solved(const SolvedFile& file);
    void plaintext(std::string_view utf8);
    void endSolved();

    // The total, where the format or the number of files calls for one
    // (`severalFiles`: the front end had more than one), and the end of the
    // document.
    void finish(bool severalFiles);

    const LetterCounts& total() const { return total_; }

  private:
    void open();
    FileTable tableOf(std::string name, std::string_view encoding,
                      const LetterCounts& counts) const;
    void writeTables(const LetterCounts& counts, const PlainTable& plain);
    void writeCsv(const FileTable& table);

    std::ostream& out_;
    ReportOptions options_;
    std::optional<JsonDocument> json_;
    LetterCounts total_;
    std::size_t files_ = 0;
    bool opened_ = false;
    PlaintextWriter tablePlaintext_;
};
