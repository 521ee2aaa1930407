#include "merge.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "exit_status.h"
#include "failure_report.h"
#include "file_runner.h"
#include "input_file.h"
#include "json_reader.h"
#include "operand.h"
#include "read_failure.h"
#include "reference_comparison.h"
#include "report.h"
#include "translation.h"

namespace {

// Why a document's n-grams are not the ones that -n asks for, if they are not.
std::optional<std::string> ngramMismatch(const NgramCounts& ngrams, unsigned ngramLength) {
    if (ngramLength > 1 && ngrams.length != ngramLength) {
        return ngrams.empty() ? translated("no n-grams: written without --ngrams")
                              : translated("n-grams of another length than --ngrams");
    }
    return std::nullopt;
}

// Each file of the document `operand` (- for standard input) handed to
// `file`; the failure where it is not letterfreq's or cannot be read.
std::optional<Failure> readOperand(const std::string& operand,
                                   const std::function<void(DocumentFile&&)>& file) {
    try {
        InputFile input = openOperand(operand);
        readDocument(input, file);
        return std::nullopt;
    } catch (const BadDocument& bad) {
        return Failure{operand, bad.reason};
    } catch (const ReadFailure& failure) {
        return Failure{operand, readFailureReason(failure)};
    } catch (const std::bad_alloc&) {
        return Failure{operand, readFailureReason({ReadFailure::Kind::memory})};
    }
}

// A write of the report that failed, with its reason, taken at once: the
// reading of the documents after it would clear errno.
struct OutputFailed {
    int error;
};

// The operand's files, each handed to the report as its entry ends; the
// failure where the document is not letterfreq's, or cannot be read, or
// its counts cannot be added to the others'. Throws OutputFailed.
std::optional<Failure> addDocument(const std::string& operand, unsigned ngramLength, Report& report,
                                   const std::ostream& out) {
    return readOperand(operand, [&](DocumentFile&& file) {
        if (const auto mismatch = ngramMismatch(file.counts.ngrams, ngramLength)) {
            throw BadDocument{*mismatch};
        }
        errno = 0;
        if (const auto problem =
                report.file({file.name, NameForm::utf8, file.encoding, false, file.counts})) {
            throw BadDocument{std::string(*problem)};
        }
        if (!out) {
            throw OutputFailed{errno};
        }
    });
}

}  // namespace

int runMerge(const Options& options, std::ostream& out, std::ostream& err) {
    // No operand reads standard input; an empty list of names is an empty corpus.
    const std::vector<std::string> operands =
        hasOperands(options) ? options.files : std::vector<std::string>{"-"};
    Report report(out, reportOptions(options));
    try {
        for (const std::string& operand : operands) {
            if (const auto failure = addDocument(operand, options.ngramLength, report, out)) {
                reportFailure(err, *failure);
                return kExitFailure;  // no total printed as if it were whole
            }
        }
    } catch (const OutputFailed& failed) {
        reportFailure(err, outputFailure(failed.error));
        return kExitFailure;
    }
    errno = 0;  // a write that fails leaves its reason
    report.finish(true);
    return flushOutput(out, err) ? kExitSuccess : kExitFailure;
}

// Standard input read for more than the document of --compare: a - among
// the FILEs, a list of names there, or none at all (the dialogue's answers,
// or --merge's one document).
std::optional<Failure> standardInputReadTwice(const Options& options) {
    const bool readToo =
        !hasOperands(options) || options.filesFrom == "-" ||
        std::find(options.files.begin(), options.files.end(), "-") != options.files.end();
    if (options.compareFile == "-" && readToo) {
        return Failure{"-", translated("read for --compare, so it cannot be read again")};
    }
    return std::nullopt;
}

std::optional<Failure> loadComparison(Options& options) {
    if (options.compareFile.empty()) {
        return std::nullopt;
    }
    const std::string& operand = options.compareFile;
    if (auto twice = standardInputReadTwice(options)) {
        return twice;  // a - that a list of names in a file gave
    }
    LetterCounts total;
    bool first = true;
    if (auto failure = readOperand(operand, [&](DocumentFile&& file) {
            if (const auto problem = total.addChecked(file.counts, std::exchange(first, false))) {
                throw BadDocument{std::string(*problem)};
            }
        })) {
        return failure;
    }
    // Checked sums: letters no more than characters, n-grams than letters.
    // (No letters at all, as of no files, says why before the n-grams can.)
    if (sumOf(total.counts) == 0) {
        return Failure{operand, translated("no letters to compare with")};
    }
    if (const auto mismatch = ngramMismatch(total.ngrams, options.ngramLength)) {
        return Failure{operand,
                       filledIn(translated("%s, so nothing to compare with"), {*mismatch})};
    }
    if (options.ngramLength > 1) {
        if (sumOf(total.ngrams.counts) == 0) {
            return Failure{operand, translated("no n-grams to compare with")};
        }
        options.ngrams.reference = std::make_shared<const NgramCounts>(total.ngrams);
        options.ngrams.referenceIsSample = true;
    }
    options.view.reference = std::make_shared<const LetterCounts>(std::move(total));
    return std::nullopt;
}
