// The dialogue: ask for a path, analyse the file, print the table, ask
// whether to go on; until the answer 0 or the end of input.
#pragma once

#include <istream>
#include <ostream>

// The longest path that the dialogue accepts, in bytes.
inline constexpr std::size_t kMaxPathLength = 254;

using ScreenClearer = void (*)(std::ostream& out);

// Returns the program's exit status.
int runDialogue(std::istream& in, std::ostream& out, std::ostream& err, ScreenClearer clearScreen);
