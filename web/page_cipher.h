// The page's cipher panel, in the module: the solver's answer for a text,
// and the text deciphered again with a key that a person edits (the
// module's calls `solved` and `deciphered`); and the browser's name for
// each encoding that the counts name.
#pragma once

#include <string_view>

#include "encodings.h"

// The label under which the browser's TextDecoder knows the encoding.
std::string_view textDecoderLabel(Encoding encoding);
