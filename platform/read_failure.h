// Why a file could not be read, as the analysis layer reports it: what
// failed, and the system's error number. The console layer says it in words.
#pragma once

struct ReadFailure {
    enum class Kind {
        open,    // the file could not be opened (or is a directory)
        read,    // it opened but could not be read to its end
        memory,  // its text does not fit in the memory the program may have
    };
    Kind kind;
    int error = 0;  // errno, or 0 where the system gave none
};
