#include "merge.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "failure_report.h"
#include "file_output.h"
#include "file_runner.h"
#include "input_file.h"
#include "json_reader.h"
#include "read_failure.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

void add(std::uint64_t& sum, std::uint64_t more) {
    if (sum > std::numeric_limits<std::uint64_t>::max() - more) {
        throw BadDocument{"the total would not fit in 64 bits"};
    }
    sum += more;
}

void add(LetterCounts& total, const LetterCounts& more, bool first) {
    if (!first && total.ngrams.length != more.ngrams.length) {
        throw BadDocument{more.ngrams.empty() || total.ngrams.empty()
                              ? "n-grams in some files and not in others"
                              : "n-grams of another length than the files before"};
    }
    for (std::size_t i = 0; i < total.counts.size(); ++i) {
        add(total.counts[i], more.counts[i]);
    }
    add(total.characters, more.characters);
    if (total.ngrams.empty()) {
        total.ngrams = NgramCounts(more.ngrams.length);
    }
    for (std::size_t i = 0; i < more.ngrams.counts.size(); ++i) {
        add(total.ngrams.counts[i], more.ngrams.counts[i]);
    }
}

// The operand's files added to the total, and kept where the output lists
// them; false once its failure has been reported.
bool addDocument(const std::string& operand, LetterCounts& total, bool& first,
                 std::vector<DocumentFile>* files, std::ostream& err) {
    try {
        InputFile input =
            operand == "-" ? InputFile::standardInput() : InputFile::open(operandPath(operand));
        readDocument(input, [&](DocumentFile&& file) {
            add(total, file.counts, first);
            first = false;
            if (files != nullptr) {
                files->push_back(std::move(file));
            }
        });
        return true;
    } catch (const BadDocument& bad) {
        reportFailure(err, operand, bad.reason);
    } catch (const ReadFailure& failure) {
        reportFailure(err, operand, readFailureReason(failure));
    } catch (const std::bad_alloc&) {
        reportFailure(err, operand, readFailureReason({ReadFailure::Kind::memory}));
    }
    return false;
}

}  // namespace

int runMerge(const Options& options, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> operands =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    // Only JSON lists the files; the other formats print the total alone.
    const bool listed = options.format == OutputFormat::json;
    std::vector<DocumentFile> files;
    LetterCounts total;
    bool first = true;
    for (const std::string& operand : operands) {
        if (!addDocument(operand, total, first, listed ? &files : nullptr, err)) {
            return kExitFailure;  // no total printed as if it were whole
        }
    }
    if (options.ngramLength > 1 && total.ngrams.length != options.ngramLength) {
        reportFailure(err, operands.back(),
                      total.ngrams.empty() ? "no n-grams: written without --ngrams"
                                           : "n-grams of another length than --ngrams");
        return kExitFailure;
    }
    FileOutput output(out, options);
    for (DocumentFile& file : files) {
        output.documentFile(std::move(file.name), file.encoding, file.counts);
    }
    output.finish(total);
    return flushOutput(out, err) ? kExitSuccess : kExitFailure;
}
