// Where the console edits lines itself, or no line editor was built in.
#include "line_input.h"

struct LineInput::Installed {};

LineInput::LineInput(ConsoleOutput&) {}

LineInput::~LineInput() = default;
