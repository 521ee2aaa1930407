#include "file_name_completion.h"
#include "libedit_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "carried_bytes.h"
#include "home_directory.h"
#include "terminal_line.h"
#include "utf8.h"

namespace {

bool hasBlank(std::string_view name) {
    return name.find_first_of(" \t\n\v\f\r") != std::string_view::npos;
}

// The first `length` bytes of the name cut back to its last whole character
// in them, in UTF-8: names may share the first byte of a Russian letter, and
// a byte that is no UTF-8 in one name may begin a letter in another.
std::size_t wholeCharacters(std::string_view name, std::size_t length) {
    std::size_t whole = 0;
    while (whole < length) {
        char32_t codePoint = 0;
        const std::size_t next =
            whole +
            std::max<std::size_t>(Utf8Decoder::characterAt(name.substr(whole), codePoint), 1);
        if (next > length) {
            break;
        }
        whole = next;
    }
    return whole;
}

// A name in the form libedit holds: in UTF-8, its bytes that are none
// carried (carried_bytes.h).
char* copy(std::string_view name) {
    const std::string text = carriesBytes() ? bytesCarried(name) : std::string(name);
    char* copied = static_cast<char*>(std::malloc(text.size() + 1));
    if (copied != nullptr) {
        std::memcpy(copied, text.data(), text.size());
        copied[text.size()] = '\0';
    }
    return copied;
}

// The names that complete `text`, directories with their slash. A leading
// "~/" is looked up in the home directory and kept in the names, as the
// dialogue opens it.
std::vector<std::string> namesCompleting(std::string_view text) {
    std::string lookup(text);
    std::string home;
    if (text.starts_with("~/")) {
        home = homeDirectory();
        if (!home.empty()) {
            lookup = home + lookup.substr(1);
        }
    }
    std::vector<std::string> names;
    for (int state = 0;; ++state) {
        const std::unique_ptr<char, decltype(&std::free)> found(
            libedit()->filenameCompletion(lookup.c_str(), state), &std::free);
        if (!found) {
            break;
        }
        std::string name = found.get();
        struct stat status {};
        if (!name.ends_with('/') && stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            name.push_back('/');
        }
        if (!home.empty() && name.starts_with(home)) {
            name = "~" + name.substr(home.size());
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

// File names for Tab, inserted only as far as a word without quotes holds
// them: the dialogue reads the path as one word, ended by a blank unless it
// begins with a quote. Names with a blank are listed on the second Tab, and
// only the part of the names before the blank is inserted, with no escape
// (a name with blanks is typed in quotes, which completion does not add).
char** completeFileName(const char* text, int, int) {
    const LibeditLibrary& edit = *libedit();  // loaded: libedit calls this
    *edit.attemptedCompletionOver = 1;        // no other completion than this one
    const std::vector<std::string> names =
        namesCompleting(carriesBytes() ? carriedBytes(text) : std::string(text));
    if (names.empty()) {
        return nullptr;
    }
    std::string common = names.front();
    for (const std::string& name : names) {
        common.resize(static_cast<std::size_t>(
            std::mismatch(common.begin(), common.end(), name.begin(), name.end()).first -
            common.begin()));
    }
    if (carriesBytes()) {  // whole in every name: a byte that ends one begins a letter in another
        for (const std::string& name : names) {
            common.resize(wholeCharacters(name, common.size()));
        }
    }
    const bool whole = names.size() == 1 && !hasBlank(names.front());
    common = common.substr(0, common.find_first_of(" \t\n\v\f\r"));
    // A directory is gone into, so nothing follows its slash.
    *edit.completionAppendCharacter = whole && !common.ends_with('/') ? int{' '} : 0;

    // First what to insert, then the names to list (none for a whole name).
    char** matches = static_cast<char**>(std::calloc(names.size() + 2, sizeof(char*)));
    if (matches == nullptr) {
        return nullptr;
    }
    matches[0] = copy(common);
    if (!whole) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            matches[i + 1] = copy(names[i]);
        }
    }
    return matches;
}
