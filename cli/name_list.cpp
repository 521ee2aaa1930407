#include "name_list.h"

#include <array>
#include <new>
#include <string>

#include "arguments.h"
#include "failure_report.h"
#include "input_file.h"
#include "read_failure.h"

bool addNamesFromList(Options& options, std::ostream& err) {
    const std::string& list = options.filesFrom;
    try {
        InputFile input =
            list == "-" ? InputFile::standardInput() : InputFile::open(operandPath(list));
        std::array<char, 1 << 16> block{};
        std::string name;
        for (std::size_t got = input.read(block); got != 0; got = input.read(block)) {
            for (std::size_t i = 0; i < got; ++i) {
                if (block[i] != '\0') {
                    name += block[i];
                } else if (!name.empty()) {
                    options.files.push_back(std::move(name));
                    name.clear();
                }
            }
        }
        if (!name.empty()) {
            options.files.push_back(std::move(name));  // the last one may lack its NUL
        }
        return true;
    } catch (const ReadFailure& failure) {
        reportFailure(err, list, readFailureReason(failure));
    } catch (const std::bad_alloc&) {
        reportFailure(err, list, readFailureReason({ReadFailure::Kind::memory}));
    }
    return false;
}
