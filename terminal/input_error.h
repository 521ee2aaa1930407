// Reading standard input failed; `code` is the system's error number.
#pragma once

struct InputError {
    int code;
};
