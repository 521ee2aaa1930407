// Reads a whole file into memory by the text-mode rules, in blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "large_memory.h"
#include "read_progress.h"
#include "readable.h"
#include "text_buffer.h"

// How much more memory the machine can give now; nothing when unknown.
using MemoryGauge = std::function<std::optional<std::uint64_t>()>;

// The file's text. Throws std::bad_alloc when the text would take more than
// the memory the machine has left (the gauge's figure, less a reserve for
// everyone else) or the system refuses it, and ReadFailure when the file
// cannot be read to its end.
TextBuffer readText(Readable& file, const ReadProgress& progress = {},
                    const MemoryGauge& available = memoryAvailable);
