// Arbitrary words as the command line (NUL between them): parsed without a
// crash, to options or to one complaint; the same words parse the same way
// twice (getopt's state is reset); every FILE operand is one of the words.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "check.h"
#include "command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"letterfreq"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);

    const std::variant<Options, UsageError> first = parseCommandLine(words);
    const std::variant<Options, UsageError> second = parseCommandLine(words);
    check(first.index() == second.index());
    if (const auto* usage = std::get_if<UsageError>(&first)) {
        check(!usage->message.empty());
        check(std::get<UsageError>(second).message == usage->message);
        return 0;
    }
    const Options& options = std::get<Options>(first);
    check(options.files == std::get<Options>(second).files);
    for (const std::string& file : options.files) {
        check(std::find(words.begin() + 1, words.end(), file) != words.end());
    }
    check(!usageText().empty());
    return 0;
}
