// Where the dialogue's question and typing stand on a terminal's screen:
// their width in columns, and the cursor taken back to their start.
#pragma once

#include <cstddef>
#include <string_view>

// The width on the screen of a text, in display columns of the user's
// locale (a Russian letter is two bytes of UTF-8 but one column).
std::size_t displayColumns(std::string_view text);

// Whether the user's locale writes UTF-8, where the line editor carries
// the bytes that are no UTF-8 as characters of their own (carried_bytes.h).
bool carriesBytes();

// Puts the cursor at the start of a line whose first `columns` columns it
// stands after, and clears the screen from there.
void returnToLineStart(std::size_t columns);
