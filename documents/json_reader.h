// Reads the JSON documents that `letterfreq --format=json` writes, as a
// stream of events: what a document holds is never held whole, only the
// file being read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "letter_counts.h"
#include "readable.h"

// One file of a document: its name in UTF-8, its encoding, its counts.
struct DocumentFile {
    std::string name;
    std::string_view encoding;
    LetterCounts counts;
};

// What makes a document one that letterfreq does not write, in words.
struct BadDocument {
    std::string reason;
};

// Calls `file` for each file of the document as its entry ends. Throws
// BadDocument for anything that letterfreq never writes: not JSON, a key
// missing, twice or unknown, a value of the wrong kind, a count that is
// negative or past 64 bits, a table folded into fewer than 66 letters. A
// failed read throws ReadFailure.
void readDocument(Readable& input, const std::function<void(DocumentFile&&)>& file);
