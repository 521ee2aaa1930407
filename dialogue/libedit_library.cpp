#include "libedit_library.h"

#include <dlfcn.h>

#include <optional>

namespace {

// Debian's (and most systems') name of the library, as the linker records it.
constexpr const char* kLibeditName = "libedit.so.2";

// One symbol of the library as the type the header gives it; false where
// it is missing.
template <typename Pointer>
bool lookUp(void* library, const char* name, Pointer& into) {
    into = reinterpret_cast<Pointer>(dlsym(library, name));
    return into != nullptr;
}

std::optional<LibeditLibrary> load() {
    void* library = dlopen(kLibeditName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    LibeditLibrary l{};
    if (lookUp(library, "readline", l.readline) && lookUp(library, "add_history", l.addHistory) &&
        lookUp(library, "clear_history", l.clearHistory) &&
        lookUp(library, "using_history", l.usingHistory) &&
        lookUp(library, "rl_add_defun", l.addDefun) &&
        lookUp(library, "rl_resize_terminal", l.resizeTerminal) &&
        lookUp(library, "rl_forced_update_display", l.forcedUpdateDisplay) &&
        lookUp(library, "rl_filename_completion_function", l.filenameCompletion) &&
        lookUp(library, "rl_getc_function", l.getcFunction) &&
        lookUp(library, "rl_attempted_completion_function", l.attemptedCompletionFunction) &&
        lookUp(library, "rl_attempted_completion_over", l.attemptedCompletionOver) &&
        lookUp(library, "rl_completion_append_character", l.completionAppendCharacter) &&
        lookUp(library, "rl_prompt", l.prompt) && lookUp(library, "rl_line_buffer", l.lineBuffer) &&
        lookUp(library, "rl_point", l.point)) {
        return l;  // the library stays loaded for the rest of the run
    }
    dlclose(library);
    return std::nullopt;
}

}  // namespace

const LibeditLibrary* libedit() {
    static const std::optional<LibeditLibrary> library = load();
    return library ? &*library : nullptr;
}
