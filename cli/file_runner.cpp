#include "file_runner.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "arguments.h"
#include "console_window.h"
#include "exit_status.h"
#include "failure_report.h"
#include "input_file.h"
#include "operand.h"
#include "parallel_counter.h"
#include "processors.h"
#include "progress_line.h"
#include "read_failure.h"
#include "report.h"
#include "threads.h"

namespace {

// Small files are counted this many at a time, one thread each, and printed
// in their order once all of a group are in; fewer with trigrams, whose
// table of 287 KiB each holds.
std::size_t groupSize(unsigned ngramLength) {
    return ngramLength >= 3 ? 16 : 256;
}

// A file's counts, or why they could not be had.
using Counted = std::variant<StreamCount, Failure>;

Counted countFile(const std::string& name, const CountRequest& request, unsigned jobs,
                  const ReadProgress& progress) {
    try {
        InputFile file = openOperand(name);
        return countParallel(file, request, jobs, progress);
    } catch (const ReadFailure& failure) {
        return Failure{name, readFailureReason(failure)};
    } catch (const std::bad_alloc&) {
        return Failure{name, readFailureReason({ReadFailure::Kind::memory})};
    }
}

// A regular file too small for threads of its own (one that cannot be
// looked at is small too: its failure comes as quickly).
bool small(const std::string& name) {
    if (name == "-") {
        return false;  // standard input is read in order, once
    }
    std::error_code error;
    const std::filesystem::path path = operandPath(name);
    if (!std::filesystem::is_regular_file(path, error)) {
        return !std::filesystem::exists(path, error);
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error || size < ParallelSizes{}.parallelFrom;
}

// The files [first, last) counted on up to `jobs` threads at once.
std::vector<Counted> countGroup(const std::vector<std::string>& files, std::size_t first,
                                std::size_t last, const CountRequest& request, unsigned jobs) {
    std::vector<Counted> counted(last - first);
    std::atomic<std::size_t> next{first};
    std::atomic<std::uint64_t> noBytes{0};
    onThreads(std::min<unsigned>(jobs, static_cast<unsigned>(last - first)),
              [&](unsigned) {
                  for (std::size_t i = next++; i < last; i = next++) {
                      counted[i - first] = countFile(files[i], request, 1, {});
                  }
              },
              noBytes, 0, {});
    return counted;
}

}  // namespace

bool flushOutput(std::ostream& out, std::ostream& err) {
    if (out) {
        errno = 0;
        if (out.flush()) {
            return true;
        }
    }
    reportFailure(err, outputFailure(errno));
    return false;
}

int runFiles(const Options& options, std::ostream& out, std::ostream& err) {
    const unsigned jobs = options.jobs != 0 ? options.jobs : availableProcessors();
    const CountRequest request{options.encoding, options.ngramLength};
    const std::size_t group = groupSize(options.ngramLength);
    const std::vector<std::string>& files = options.files;
    Report report(out, reportOptions(options));
    bool anyFailed = false;
    // Each file's table, or its failure, in the order of the operands.
    const auto show = [&](const std::string& name, const Counted& counted) {
        if (const auto* failure = std::get_if<Failure>(&counted)) {
            reportFailure(err, *failure);
            anyFailed = true;
            return true;
        }
        const StreamCount& count = std::get<StreamCount>(counted);
        errno = 0;  // a write of the table that fails leaves its reason
        if (const auto problem = report.file({name, NameForm::console, encodingName(count.encoding),
                                              count.detected, count.counts})) {
            reportFailure(err, name, *problem);
            anyFailed = true;
            return true;
        }
        return flushOutput(out, err);
    };
    for (std::size_t first = 0; first < files.size();) {
        std::size_t last = first;
        while (jobs > 1 && last < files.size() && last - first < group && small(files[last])) {
            ++last;
        }
        if (last - first >= 2) {
            const std::vector<Counted> counted = countGroup(files, first, last, request, jobs);
            for (std::size_t i = first; i < last; ++i) {
                if (!show(files[i], counted[i - first])) {
                    return kExitFailure;
                }
            }
            first = last;
            continue;
        }
        Counted counted = [&] {
            const bool typed = files[first] == "-" && standardInputIsTerminal();
            ProgressLine progress(err, standardErrorIsTerminal() && !typed);
            return countFile(files[first], request, jobs, progress.callback());
        }();
        if (!show(files[first], counted)) {
            return kExitFailure;
        }
        ++first;
    }
    report.finish(files.size() > 1);
    if (!flushOutput(out, err)) {
        return kExitFailure;
    }
    return anyFailed ? kExitFailure : kExitSuccess;
}
