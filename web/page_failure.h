// How every call of the page's module fails: it returns {failure: {what,
// reason}}, as the command line would write "WHAT: reason", and never throws
// into the page.
#pragma once

#include <emscripten/val.h>

#include <new>
#include <string>
#include <string_view>

#include "failure_report.h"
#include "failure_texts.h"

inline constexpr std::string_view kPageOutOfMemory = "Недостаточно памяти для текста этого файла.";

// A file that the browser would not read to its end: the dialogue's words
// for it, then the browser's.
inline std::string readFailure(const std::string& browserWords) {
    return std::string(kReadFailed.utf8()) + " " + browserWords;
}

inline emscripten::val failed(const Failure& failure) {
    emscripten::val why = emscripten::val::object();
    why.set("what", failure.what);
    why.set("reason", failure.reason);
    emscripten::val result = emscripten::val::object();
    result.set("failure", why);
    return result;
}

// The call's result, or its failure (`what` for want of memory).
template <typename Call>
emscripten::val guarded(const std::string& what, const Call& call) {
    try {
        return call();
    } catch (const Failure& failure) {
        return failed(failure);
    } catch (const std::bad_alloc&) {
        return failed({what, std::string(kPageOutOfMemory)});
    }
}
