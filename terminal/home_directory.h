// The user's home directory, for a typed path that begins with "~/" (POSIX
// only: "~" means nothing to a Windows console); empty where there is none.
#pragma once

#include <string>

std::string homeDirectory();
