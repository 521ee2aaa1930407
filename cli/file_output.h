// What the command line prints for its files, in the format chosen: a
// header, each file's table as it comes, then the total of several.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "command_line.h"
#include "formats.h"
#include "letter_counts.h"

// The table's drawing for these options and this console.
TableStyle tableStyle(const Options& options);

class FileOutput {
  public:
    // Writes what comes before the first file (CSV's header line, the
    // opening of the JSON document).
    FileOutput(std::ostream& out, const Options& options);

    // One file's table. `name` is the operand as given, in the console's
    // encoding; `detected` that its encoding was told from its start.
    void file(const std::string& name, const LetterCounts& counts, Encoding encoding,
              bool detected);
    // A file of a JSON document that --merge read: its name in UTF-8, and
    // its encoding as the document gave it (none where it gave none).
    void documentFile(std::string name, std::string_view encoding, const LetterCounts& counts);
    // The total, where there is one, and the end of the document.
    void finish(const std::optional<LetterCounts>& total);

  private:
    FileTable tableOf(std::string name, std::string_view encoding,
                      const LetterCounts& counts) const;
    void writeTables(const LetterCounts& counts);
    void writeCsv(const FileTable& table);

    std::ostream& out_;
    const Options& options_;
    TableStyle style_;
    std::optional<JsonDocument> json_;
    bool headed_;  // each table headed by its file's name
    bool firstFile_ = true;
};
