/*
 * Turns the environment variable's text into a way of reading or a line of refusal, once, and
 * answers both fileReadsRefusal and readsMapped from that stored result.
 */
#include "file_reads.h"

#include <array>
#include <cstdlib>

#include "translation.h"

namespace {

constexpr std::array<std::string_view, 2> kReadNames = {"mapped", "positional"};

const std::variant<FileReads, std::string>& readsOfTheEnvironment() {
    // A local static is initialised once even when several threads come first together; a later
    // change of the environment has no effect.
    static const std::variant<FileReads, std::string> choice =
        chooseFileReads(std::getenv(std::string(kFileReadsVariable).c_str()));
    return choice;
}

}  // namespace

std::variant<FileReads, std::string> chooseFileReads(const char* forced) {
    if (forced == nullptr || *forced == '\0') {
        return FileReads::unforced;
    }
    const std::string_view name(forced);
    if (name == kReadNames[0]) {
        return FileReads::mapped;
    }
    if (name == kReadNames[1]) {
        return FileReads::positional;
    }
    return filledIn(translated("%s: unknown way of reading %s (valid: %s, %s)"),
                    {kFileReadsVariable, quoted(name), kReadNames[0], kReadNames[1]});
}

std::string fileReadsRefusal() {
    const auto* refusal = std::get_if<std::string>(&readsOfTheEnvironment());
    return refusal != nullptr ? *refusal : std::string();
}

bool readsMapped() {
    // After a refusal the variant holds the string, so this is null and the answer is false.
    const auto* reads = std::get_if<FileReads>(&readsOfTheEnvironment());
    return reads != nullptr && *reads == FileReads::mapped;
}
