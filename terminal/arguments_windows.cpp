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

bool sameLetter(wchar_t a, wchar_t b) {
    return CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// Whether a whole name matches a pattern of * and ?, in either case, as
// Windows' names compare. FindFirstFileW matches the short 8.3 names too
// (*.htm finds a.html, whose short name is A~1.HTM), so its finds are
// held to the long names by this.
bool matches(std::wstring_view pattern, std::wstring_view name) {
    // After a mismatch, the last * takes one character more.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring_view::npos;
    std::size_t resumed = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resumed = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++resumed;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

// The files whose names match the last part of `pattern` (the only part
// that may hold wildcards), in the folder that it names before it, in the
// order of their names, in either case; the pattern itself where none
// does (its open then fails, and says so). Names that begin with a dot are
// found as any other: Windows hides files by an attribute, not by a name.
std::vector<std::wstring> matching(const std::wstring& pattern) {
    const std::size_t cut = pattern.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? L"" : pattern.substr(0, cut + 1);
    const std::wstring_view last = std::wstring_view(pattern).substr(folder.size());
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = entry.cFileName;
            if (name != L"." && name != L".." && matches(last, name)) {
                found.push_back(folder + std::wstring(name));
            }
        } while (FindNextFileW(search, &entry) != 0);
        FindClose(search);
    }
    if (found.empty()) {
        return {pattern};
    }
    std::sort(found.begin(), found.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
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
