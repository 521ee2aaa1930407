// A file taken as a ciphertext on the page, read as --solve reads one: its
// encoding told by what a cipher keeps, and its bytes under the text-mode
// rules (the module's call `cipherText`).
#pragma once

#include <emscripten/val.h>

#include <span>
#include <vector>

#include "encodings.h"

// The bytes of a Uint8Array.
std::vector<char> bytesOf(const emscripten::val& bytes);

// The encoding of a file's first bytes taken as a ciphertext.
Encoding cipherEncodingOf(std::span<const char> all);
