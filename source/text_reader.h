// Reads a whole file into memory by the text-mode rules, in blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "encodings.h"
#include "large_memory.h"
#include "read_progress.h"
#include "readable.h"
#include "text_buffer.h"

// How much more memory the machine can give now; nothing when unknown.
using MemoryGauge = std::function<std::optional<std::uint64_t>()>;

// A file's text, by the text-mode rules of the encoding it is in.
struct HeldText {
    TextBuffer text;
    Encoding encoding = Encoding::cp1251;
};

// The file's text in the encoding chosen, or in the one that its start
// shows (told from the same bytes as every other source tells it). Throws
// std::bad_alloc when the text would take more than the memory the machine
// has left (the gauge's figure, less a reserve for everyone else) or the
// system refuses it, and ReadFailure when the file cannot be read to its
// end.
HeldText readText(Readable& file, EncodingChoice choice, const ReadProgress& progress = {},
                  const MemoryGauge& available = memoryAvailable);
