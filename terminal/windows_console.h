// Whether a standard handle of Windows (STD_INPUT_HANDLE and the others)
// is a console, rather than a file or a pipe it was redirected to.
#pragma once

#include <windows.h>

bool isConsole(DWORD standardHandle);
