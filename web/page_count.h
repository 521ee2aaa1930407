// The count of a file that the page's worker reads: block by block from the
// browser, through the stream counter that FILE operands use.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "command_line.h"

// {documents, detected, encoding, decoder}: the file that Module.readInto
// reads, `size` bytes, counted once in the encoding that `options`
// (--encoding) ask for: its letters, pairs and triples in one read, as the
// documents that `letterfreq -f json -n 1|2|3 WORDS FILE` write, so that
// any view of it needs no second read; the encoding as the page names it;
// and the browser's label for the encoding that it was read in. Throws a
// Failure where the browser cannot read the file.
emscripten::val countedDocuments(const std::string& name, std::uint64_t size,
                                 const Options& options);
