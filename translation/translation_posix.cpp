#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cwchar>
#include <string>

#include "translation.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The catalogues sit where the executable's own prefix keeps them
// (bin/../share/locale), so that the program finds them wherever it is
// installed; the build tree lays them out beside the executable. Where
// neither is found, the system's own folder.
void bindCatalogues() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        return;
    }
    std::string folder(path.data(), static_cast<std::size_t>(length));
    folder.erase(folder.find_last_of('/') + 1);
    for (const char* relative : {"share/locale", "../share/locale"}) {
        if (const std::string candidate = folder + relative; isDirectory(candidate)) {
            bindtextdomain(kTextDomain, candidate.c_str());
            return;
        }
    }
}

// Bound on the first text translated, from whichever thread asks.
void bindOnce() {
    static const bool bound = [] {
        bindCatalogues();
        return true;
    }();
    (void)bound;
}

}  // namespace

void setUpTranslation() {
    std::setlocale(LC_MESSAGES, "");
    // gettext converts the catalogue into LC_CTYPE's encoding, the console's.
    std::setlocale(LC_CTYPE, "");
}

std::string translated(const char* english) {
    bindOnce();
    return dgettext(kTextDomain, english);
}

std::string translatedPlural(const char* one, const char* many, unsigned long count) {
    bindOnce();
    return dngettext(kTextDomain, one, many, count);
}

std::size_t charactersIn(std::string_view text) {
    std::mbstate_t state{};
    std::size_t characters = 0;
    while (!text.empty()) {
        const std::size_t length = std::mbrlen(text.data(), text.size(), &state);
        const bool whole = length != 0 && length <= text.size();
        text.remove_prefix(whole ? length : 1);  // a byte that is no character counts as one
        if (!whole) {
            state = {};
        }
        ++characters;
    }
    return characters;
}
