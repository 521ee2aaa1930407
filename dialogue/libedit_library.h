// libedit's readline functions and variables, from the library loaded when
// a dialogue on a terminal first asks for them: every other run starts
// without it (loading it and the three libraries it needs took 0.7 ms of a
// 4 ms run). The header gives the types alone.
#pragma once

#include <editline/readline.h>

struct LibeditLibrary {
    decltype(&::readline) readline;
    decltype(&::add_history) addHistory;
    decltype(&::clear_history) clearHistory;
    decltype(&::using_history) usingHistory;
    decltype(&::rl_add_defun) addDefun;
    decltype(&::rl_resize_terminal) resizeTerminal;
    decltype(&::rl_forced_update_display) forcedUpdateDisplay;
    decltype(&::rl_filename_completion_function) filenameCompletion;
    decltype(&::rl_getc_function) getcFunction;
    decltype(&::rl_attempted_completion_function) attemptedCompletionFunction;
    decltype(&::rl_attempted_completion_over) attemptedCompletionOver;
    decltype(&::rl_completion_append_character) completionAppendCharacter;
    decltype(&::rl_prompt) prompt;
    decltype(&::rl_line_buffer) lineBuffer;
    decltype(&::rl_point) point;
};

// The library, loaded at the first call; null where it cannot be loaded
// (typed lines are then not edited).
const LibeditLibrary* libedit();
