// Arbitrary bytes as standard input to the dialogue, run in a folder of a
// few real files: the dialogue must end, and each cycle that read a path
// must write exactly one of the results or one error line.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "check.h"
#include "dialogue.h"
#include "texts.h"

namespace {

void noClear(std::ostream&) {}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The error lines that standard error may hold, counted; aborts on anything else.
std::size_t errorLines(std::string_view err) {
    const std::string_view known[] = {kOpenFailed.view(), kReadFailed.view(), kOutOfMemory.view(),
                                      kPathTooLong.view()};
    std::size_t lines = 0;
    while (!err.empty()) {
        bool matched = false;
        for (const std::string_view message : known) {
            if (err.starts_with(message) && err.size() > message.size() &&
                err[message.size()] == '\n') {
                err.remove_prefix(message.size() + 1);
                matched = true;
                break;
            }
        }
        check(matched);
        ++lines;
    }
    return lines;
}

void write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("letterfreq-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "d");
    write(folder / "a", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n\xB8\xA8\r\n");
    write(folder / "b", "");
    write(folder / "c", "\xE0\r\n\x1A\xE0");
    write(folder / "0", "\xC0");
    std::filesystem::current_path(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('/') != std::string::npos) {
        return 0;  // only the files of this folder: no /dev/zero to read for ever
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    check(runDialogue(in, out, err, noClear) == 0);

    const std::string output = out.str();
    const std::size_t questions = occurrences(output, kPathPrompt.view());
    const std::size_t answers = occurrences(output, kContinuePrompt.view());
    const std::size_t results = occurrences(output, kResultsHeading.view());
    check(questions == answers || questions == answers + 1);
    check(answers == results + errorLines(err.str()));
    check(questions <= size + 1);
    return 0;
}
