/*
 * Words failures for the user: one line per failure on a stream, with reasons drawn from errno
 * values.
 */
#include "failure_report.h"

#include <cerrno>
#include <cstring>

#include "console.h"
#include "control_characters.h"
#include "translation.h"

void reportFailure(std::ostream& err, std::string_view what, std::string_view reason) {
    err << kProgramName << ": ";
    // A newline would split the line in two, and an escape would be the
    // terminal's command.
    writeVerbatim(err, shellQuoted(what));
    err << ": ";
    writeVerbatim(err, reason);
    err << std::endl;
}

std::string systemReason(int error) {
    // Copied at once, as a later strerror call may overwrite its buffer.
    return std::strerror(error);
}

std::string readFailureReason(const ReadFailure& failure) {
    // Memory failures read as ENOMEM whatever `error` holds; a zero `error` reads as EIO, since
    // strerror(0) describes no failure.
    if (failure.kind == ReadFailure::Kind::memory || failure.error == 0) {
        return systemReason(failure.kind == ReadFailure::Kind::memory ? ENOMEM : EIO);
    }
    return systemReason(failure.error);
}

Failure outputFailure(int error) {
    return {std::string(kStandardOutput),
            error != 0 ? systemReason(error) : translated(kWriteError)};
}
