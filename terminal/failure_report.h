// The program's one form for a failure on the command line and of the
// standard streams: "letterfreq: WHAT: reason", on standard error.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "read_failure.h"
#include "translation.h"

// The program's own lines about its standard streams: "letterfreq: WHAT: reason".
inline constexpr std::string_view kProgramName = "letterfreq";
inline constexpr std::string_view kStandardInput = "standard input";
inline constexpr std::string_view kStandardOutput = "standard output";
inline constexpr const char* kWriteError = markedForTranslation("write error");

// What failed (a file as the user named it, a stream, a variable) and why,
// both in the console's encoding: carried to where it is handled, and
// reported there once.
struct Failure {
    std::string what;
    std::string reason;
};

// WHAT and the reason are in the console's encoding (a file name as given,
// the system's words), and are written as they are.
void reportFailure(std::ostream& err, std::string_view what, std::string_view reason);
inline void reportFailure(std::ostream& err, const Failure& failure) {
    reportFailure(err, failure.what, failure.reason);
}

// The system's words for an error number, in the user's language.
std::string systemReason(int error);

// Standard output could not be written: the system's reason, or where it
// gave none "write error", as coreutils words it.
Failure outputFailure(int error);

// The reason for a failed read: the system's, or for a text too large for
// memory the system's word for that.
std::string readFailureReason(const ReadFailure& failure);
