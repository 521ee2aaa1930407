// The command line: options and FILE operands, read with getopt_long.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cipher_key.h"
#include "encodings.h"
#include "formats.h"
#include "letter_view.h"
#include "ngram_view.h"
#include "report.h"

struct Options {
    ViewOptions view;
    bool chart = false;
    OutputFormat format = OutputFormat::table;
    bool formatGiven = false;
    // Detected for FILE operands unless given; the dialogue's is Windows-1251.
    EncodingChoice encoding;
    bool encodingGiven = false;
    unsigned jobs = 0;                 // threads for each file; 0: one per processor available
    unsigned ngramLength = 1;          // 2 or 3: the n-gram table instead of the letters'
    NgramViewOptions ngrams;           // most frequent first unless --sort=alphabet
    bool merge = false;                // the operands are letterfreq's JSON, to be added up
    bool solve = false;                // the operands are ciphertexts, to be solved
    std::optional<CipherKind> cipher;  // --solve's kind; nothing: told from each text
    // --compare=FILE: the document whose total the counts are compared with,
    // read by the front end into view.reference and ngrams.reference.
    std::string compareFile;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;        // none, and none from a list: the dialogue
    std::optional<std::string> filesFrom;  // a list of NUL-ended names ("" too: none opens)
};

// What was wrong, in the words of getopt's own messages.
struct UsageError {
    std::string message;
};

// `arguments` as main got them, the program's name first.
std::variant<Options, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

// Whether there are FILE operands, on the command line or in a list of names.
inline bool hasOperands(const Options& options) {
    return !options.files.empty() || options.filesFrom.has_value();
}

// How the results of these options are written: for FILE operands and
// --merge, and for the page.
ReportOptions reportOptions(const Options& options);

// The text of --help.
std::string usageText();

// The text of --version: the version, the copyright and the licence.
std::string versionText();
