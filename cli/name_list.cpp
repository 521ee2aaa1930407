#include "name_list.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "failure_report.h"
#include "input_file.h"
#include "operand.h"
#include "read_failure.h"
#include "translation.h"

namespace {

// Standard input that holds the list has nothing left for a - to count.
void refuseStandardInput(std::ostream& err) {
    reportFailure(err, "-",
                  translated("not a file name in a list read from standard input, which "
                             "holds the list"));
}

// One name of the list, the `number`th; false where it names no file.
bool addName(Options& options, std::string name, std::size_t number, std::ostream& err) {
    const std::string& list = *options.filesFrom;
    if (name.empty()) {
        reportFailure(err, list + ":" + std::to_string(number),
                      translated("invalid zero-length file name"));
        return false;
    }
    if (list == "-" && name == "-") {
        refuseStandardInput(err);
        return false;
    }
    options.files.push_back(std::move(name));
    return true;
}

}  // namespace

NameList addNamesFromList(Options& options, std::ostream& err) {
    const std::string list = *options.filesFrom;
    try {
        InputFile input = openOperand(list);
        std::array<char, 1 << 16> block{};
        std::string name;
        std::size_t number = 0;
        bool allNamed = true;
        if (list == "-" && std::erase(options.files, "-") != 0) {
            refuseStandardInput(err);  // a - among the command line's names, as in the list
            allNamed = false;
        }
        bool pending = false;  // a name begun, or a NUL yet to end one
        for (std::size_t got = input.read(block); got != 0; got = input.read(block)) {
            for (std::size_t i = 0; i < got; ++i) {
                if (block[i] != '\0') {
                    name += block[i];
                    pending = true;
                    continue;
                }
                allNamed = addName(options, std::move(name), ++number, err) && allNamed;
                name.clear();
                pending = false;
            }
        }
        if (pending) {
            allNamed = addName(options, std::move(name), ++number, err) && allNamed;  // no NUL
        }
        return allNamed ? NameList::read : NameList::someRefused;
    } catch (const ReadFailure& failure) {
        reportFailure(err, list, readFailureReason(failure));
    } catch (const std::bad_alloc&) {
        reportFailure(err, list, readFailureReason({ReadFailure::Kind::memory}));
    }
    return NameList::unreadable;
}
