// The control characters in a text that a message shows, which a terminal
// takes as commands: C0, DEL and, in UTF-8, C1 (U+0080 to U+009F, whose
// CSI an escape needs not). A name or a value given is shown with them
// escaped, as coreutils shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of the control character at the start of `text`: 1, 2 for C1
// in UTF-8, or 0 where it starts with none.
std::size_t controlAt(std::string_view text);

bool hasControl(std::string_view text);

// A name as a shell takes it back, where it has a control character:
// 'a'$'\n''b'. Others as they are.
std::string shellQuoted(std::string_view name);

// Each control character as C writes it in a string (\n, \t, \r, or its
// bytes in octal: \033), and a backslash or a quote after a backslash, the
// rest as it is: for a value in a message's quotes.
std::string controlsEscaped(std::string_view text);
