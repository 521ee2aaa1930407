#include "merge.h"

#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "exit_status.h"
#include "failure_report.h"
#include "file_runner.h"
#include "input_file.h"
#include "json_reader.h"
#include "read_failure.h"
#include "report.h"

namespace {

// The operand's files, each handed to the report as its entry ends; the
// failure where the document is not letterfreq's, or cannot be read, or
// its counts cannot be added to the others'.
std::optional<Failure> addDocument(const std::string& operand, unsigned ngramLength,
                                   Report& report) {
    try {
        InputFile input =
            operand == "-" ? InputFile::standardInput() : InputFile::open(operandPath(operand));
        readDocument(input, [&](DocumentFile&& file) {
            const NgramCounts& ngrams = file.counts.ngrams;
            if (ngramLength > 1 && ngrams.length != ngramLength) {
                throw BadDocument{ngrams.empty() ? "no n-grams: written without --ngrams"
                                                 : "n-grams of another length than --ngrams"};
            }
            if (const auto problem =
                    report.file({file.name, NameForm::utf8, file.encoding, false, file.counts})) {
                throw BadDocument{std::string(*problem)};
            }
        });
        return std::nullopt;
    } catch (const BadDocument& bad) {
        return Failure{operand, bad.reason};
    } catch (const ReadFailure& failure) {
        return Failure{operand, readFailureReason(failure)};
    } catch (const std::bad_alloc&) {
        return Failure{operand, readFailureReason({ReadFailure::Kind::memory})};
    }
}

}  // namespace

int runMerge(const Options& options, std::ostream& out, std::ostream& err) {
    // No operand reads standard input; an empty list of names is an empty corpus.
    const std::vector<std::string> operands =
        hasOperands(options) ? options.files : std::vector<std::string>{"-"};
    Report report(out, reportOptions(options));
    for (const std::string& operand : operands) {
        if (const auto failure = addDocument(operand, options.ngramLength, report)) {
            reportFailure(err, *failure);
            return kExitFailure;  // no total printed as if it were whole
        }
    }
    report.finish(true);
    return flushOutput(out, err) ? kExitSuccess : kExitFailure;
}
