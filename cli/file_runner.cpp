#include "file_runner.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string>

#include "arguments.h"
#include "console.h"
#include "failure_report.h"
#include "file_output.h"
#include "input_file.h"
#include "parallel_counter.h"
#include "processors.h"
#include "progress_line.h"
#include "read_failure.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// The file's counts, or nothing after its failure has been reported.
std::optional<StreamCount> countFile(const std::string& name, EncodingChoice encoding,
                                     unsigned jobs, std::ostream& err) {
    try {
        ProgressLine progress(err, standardErrorIsTerminal());
        InputFile file =
            name == "-" ? InputFile::standardInput() : InputFile::open(operandPath(name));
        return countParallel(file, encoding, jobs, progress.callback());
    } catch (const ReadFailure& failure) {
        reportFailure(err, name, readFailureReason(failure));
    } catch (const std::bad_alloc&) {
        reportFailure(err, name, readFailureReason({ReadFailure::Kind::memory}));
    }
    return std::nullopt;
}

}  // namespace

bool flushOutput(std::ostream& out, std::ostream& err) {
    errno = 0;
    if (out.flush()) {
        return true;
    }
    reportFailure(err, kStandardOutput, systemReason(errno != 0 ? errno : EIO));
    return false;
}

int runFiles(const Options& options, std::ostream& out, std::ostream& err) {
    const unsigned jobs = options.jobs != 0 ? options.jobs : availableProcessors();
    const bool several = options.files.size() > 1;
    FileOutput output(out, options);
    LetterCounts total;
    bool anyCounted = false;
    bool anyFailed = false;
    for (const std::string& name : options.files) {
        const std::optional<StreamCount> counted = countFile(name, options.encoding, jobs, err);
        if (!counted) {
            anyFailed = true;
            continue;
        }
        total += counted->counts;
        anyCounted = true;
        output.file(name, counted->counts, counted->encoding, counted->detected);
        if (!flushOutput(out, err)) {
            return kExitFailure;
        }
    }
    // A JSON document has the same shape whatever the number of files: the
    // files and their total.
    const bool totalShown = (several && anyCounted) || options.format == OutputFormat::json;
    output.finish(totalShown ? std::optional(total) : std::nullopt);
    if (!flushOutput(out, err)) {
        return kExitFailure;
    }
    return anyFailed ? kExitFailure : kExitSuccess;
}
