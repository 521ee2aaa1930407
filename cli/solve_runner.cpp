#include "solve_runner.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "failure_report.h"
#include "file_runner.h"
#include "input_file.h"
#include "operand.h"
#include "read_failure.h"
#include "report.h"
#include "solving_sink.h"
#include "text_blocks.h"

namespace {

// A start of the text as long as the longest sample without a letter in
// any encoding (see readTextStart): the sample the solver would be given.
struct LetterlessSample {};

// One file solved and its plaintext written, or why not.
std::optional<Failure> solveFile(const std::string& name, const Options& options,
                                 const RussianModel& model, Report& report) {
    std::optional<SolvingSink> sink;
    try {
        InputFile file = openOperand(name);
        // The plain bytes of the start (no letters, and few in any text
        // but a strange one) wait, raw, for the encoding that tells how
        // they read; then they are read again with the rest.
        std::vector<char> plain;
        TextModeBlocks blocks;
        EncodingChoice choice = options.encoding;
        choice.ciphertext = true;  // a cipher hides the letter pairs that detection reads
        const TextStart start = readTextStart(file, choice, blocks, [&](std::span<const char> raw) {
            plain.insert(plain.end(), raw.begin(), raw.end());
            if (plain.size() >= kLongestSample) {
                throw LetterlessSample{};
            }
        });
        blocks.restart(start.encoding);
        const SolvedFile solved{
            name, NameForm::console, encodingName(start.encoding), start.detected, {}};
        sink.emplace(report, options, model, solved, start.encoding);
        std::span<const char> replay(plain);
        auto rest = heldFirst(start.held, [&](std::span<char> into) { return file.read(into); });
        const auto read = [&](std::span<char> into) -> std::span<const char> {
            if (sink->refusal()) {
                return {};  // no need of the rest
            }
            if (!replay.empty()) {
                const std::span<const char> first =
                    replay.first(std::min(into.size(), replay.size()));
                replay = replay.subspan(first.size());
                return first;
            }
            return rest(into);
        };
        readBlocks(blocks, read, *sink);
        if (const auto& refusal = sink->refusal()) {
            return Failure{name, refusal->reason};
        }
        return std::nullopt;
    } catch (const LetterlessSample&) {
        return Failure{name, letterlessSample().reason};
    } catch (const ReadFailure& failure) {
        if (sink && sink->begun()) {
            report.endSolved();  // what was deciphered stays, in a whole document
        }
        return Failure{name, readFailureReason(failure)};
    } catch (const std::bad_alloc&) {
        if (sink && sink->begun()) {
            report.endSolved();
        }
        return Failure{name, readFailureReason({ReadFailure::Kind::memory})};
    }
}

}  // namespace

int runSolve(const Options& options, std::ostream& out, std::ostream& err) {
    const RussianModel model;
    Report report(out, reportOptions(options));
    bool anyFailed = false;
    for (const std::string& name : options.files) {
        errno = 0;  // a write of the answer that fails leaves its reason
        if (const std::optional<Failure> failure = solveFile(name, options, model, report)) {
            if (!flushOutput(out, err)) {
                return kExitFailure;
            }
            reportFailure(err, *failure);
            anyFailed = true;
        }
        if (!flushOutput(out, err)) {
            return kExitFailure;
        }
    }
    report.finish(options.files.size() > 1);
    if (!flushOutput(out, err)) {
        return kExitFailure;
    }
    return anyFailed ? kExitFailure : kExitSuccess;
}
