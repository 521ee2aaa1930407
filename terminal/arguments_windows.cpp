#include <windows.h>

#include <shellapi.h>

#include "arguments.h"
#include "windows_text.h"

std::filesystem::path typedPath(const std::string& typed) {
    return std::filesystem::path(wideFrom(kWindows1251, typed));
}

std::vector<std::string> commandArguments(int, char**) {
    // The runtime's narrow argv has lost what the ANSI code page lacks.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide != nullptr && i < count; ++i) {
        arguments.push_back(narrowFrom(CP_UTF8, wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

std::filesystem::path operandPath(const std::string& operand) {
    return std::filesystem::path(wideFrom(CP_UTF8, operand));
}
