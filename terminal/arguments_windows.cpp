#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string_view>

#include "arguments.h"
#include "windows_text.h"

namespace {

bool hasWildcard(std::wstring_view word) {
    return word.find_first_of(L"*?") != std::wstring_view::npos;
}

// The files whose names match the last part of `pattern`, in the folder
// that it names before it, as the shell would have given them, in order;
// the pattern itself where none does (its open then fails, and says so).
std::vector<std::wstring> matching(const std::wstring& pattern) {
    const std::size_t cut = pattern.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? L"" : pattern.substr(0, cut + 1);
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = entry.cFileName;
            if (name != L"." && name != L"..") {
                found.push_back(folder + std::wstring(name));
            }
        } while (FindNextFileW(search, &entry) != 0);
        FindClose(search);
    }
    if (found.empty()) {
        return {pattern};
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::filesystem::path typedPath(const std::string& typed) {
    return std::filesystem::path(wideFrom(kWindows1251, typed));
}

// The runtime's narrow argv has lost what the ANSI code page lacks, and
// neither cmd nor PowerShell expands wildcards: a console program does, in
// its operands (the words that begin with no '-', and all after "--").
std::vector<std::string> commandArguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 0; wide != nullptr && i < count; ++i) {
        const std::wstring word = wide[i];
        const bool operand = i > 0 && (optionsEnded || !word.starts_with(L"-"));
        optionsEnded = optionsEnded || (i > 0 && word == L"--");
        if (operand && hasWildcard(word)) {
            for (const std::wstring& name : matching(word)) {
                arguments.push_back(narrowFrom(CP_UTF8, name));
            }
        } else {
            arguments.push_back(narrowFrom(CP_UTF8, word));
        }
    }
    LocalFree(wide);
    return arguments;
}

std::filesystem::path operandPath(const std::string& operand) {
    return std::filesystem::path(wideFrom(CP_UTF8, operand));
}
