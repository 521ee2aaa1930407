#include "failure_report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console.h"
#include "translation.h"

namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// One control character as a shell's $'...' writes it.
std::string escaped(char c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default: {
            const auto byte = static_cast<unsigned char>(c);
            return {'\\', static_cast<char>('0' + (byte >> 6)),
                    static_cast<char>('0' + (byte >> 3 & 7)), static_cast<char>('0' + (byte & 7))};
        }
    }
}

// A name with a control character in it, as a shell would take it back,
// the way coreutils shows one: 'a'$'\n''b'. A newline would split the
// error's line in two, and an escape would be the terminal's command.
std::string quotedForShell(std::string_view name) {
    std::string quoted;
    for (std::size_t i = 0; i < name.size();) {
        const bool control = isControl(name[i]);
        quoted += control ? "$'" : "'";
        for (; i < name.size() && isControl(name[i]) == control; ++i) {
            if (control) {
                quoted += escaped(name[i]);
            } else if (name[i] == '\'') {
                quoted += "'\\''";
            } else {
                quoted += name[i];
            }
        }
        quoted += '\'';
    }
    return quoted;
}

}  // namespace

void reportFailure(std::ostream& err, std::string_view what, std::string_view reason) {
    err << kProgramName << ": ";
    if (std::any_of(what.begin(), what.end(), isControl)) {
        writeVerbatim(err, quotedForShell(what));
    } else {
        writeVerbatim(err, what);
    }
    err << ": ";
    writeVerbatim(err, reason);
    err << std::endl;
}

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string readFailureReason(const ReadFailure& failure) {
    if (failure.kind == ReadFailure::Kind::memory || failure.error == 0) {
        return systemReason(failure.kind == ReadFailure::Kind::memory ? ENOMEM : EIO);
    }
    return systemReason(failure.error);
}

Failure outputFailure(int error) {
    return {std::string(kStandardOutput),
            error != 0 ? systemReason(error) : translated(kWriteError)};
}
