// The program's exit statuses, as coreutils has them.
#pragma once

inline constexpr int kExitSuccess = 0;  // everything asked was done
inline constexpr int kExitFailure = 1;  // a file, a stream or a document failed
inline constexpr int kExitUsage = 2;    // the command line or the environment was wrong
