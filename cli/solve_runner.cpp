#include "solve_runner.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "arguments.h"
#include "cipher_reading.h"
#include "exit_status.h"
#include "failure_report.h"
#include "file_runner.h"
#include "input_file.h"
#include "letter_stream.h"
#include "read_failure.h"
#include "report.h"
#include "solver.h"
#include "sureness.h"
#include "text_blocks.h"
#include "translation.h"
#include "utf8_transcoder.h"

namespace {

// The sample is the start of the text up to the solver's letters, or this
// much UTF-8 where letters are sparse.
constexpr std::size_t kLongestSample = std::size_t{4} << 20;

// A Russian letter in UTF-8 begins with one of these two bytes.
std::size_t lettersIn(std::string_view utf8) {
    std::size_t letters = 0;
    for (const char c : utf8) {
        letters += c == '\xD0' || c == '\xD1' ? 1 : 0;
    }
    return letters;
}

// A sample as long as the longest and without a letter: what follows may
// have some, but the key is looked for in the sample alone.
Refusal letterlessSample() {
    return Refusal{filledIn(translated("no Russian letters in the first %s MiB to solve from"),
                            {std::to_string(kLongestSample >> 20)})};
}

SolutionFacts factsOf(const Solution& solution, const std::string& key) {
    return {nameOf(kindOf(solution.key)), key, sizeOf(alphabetOf(solution.key)), solution.excess(),
            solution.sureness()};
}

// Takes the text's blocks: the sample until the key is found, then the
// plaintext as it is deciphered.
class SolvingSink {
  public:
    SolvingSink(Report& report, const Options& options, const RussianModel& model,
                const SolvedFile& file, Encoding encoding)
        : report_(report),
          options_(options),
          model_(model),
          file_(file),
          encoding_(encoding),
          utf8_(encoding) {}

    void take(TextModeBlocks& blocks, std::span<const char> bytes) { text(blocks.decode(bytes)); }
    void end(std::span<const char> tail) {
        text(tail);
        if (refusal_) {
            return;
        }
        piece_.clear();
        utf8_.finish(piece_);
        if (!stream_) {
            sample_ += piece_;
            piece_.clear();
            if (!solveSample()) {
                return;
            }
        }
        deciphered_.clear();
        stream_->feed(piece_, deciphered_);
        stream_->finish(deciphered_);
        report_.plaintext(deciphered_);
        report_.endSolved();
    }
    // The entry was begun, and must be ended whatever happens.
    bool begun() const { return stream_.has_value(); }
    const std::optional<Refusal>& refusal() const { return refusal_; }

  private:
    void text(std::span<const char> bytes) {
        if (refusal_) {
            return;
        }
        piece_.clear();
        utf8_.feed(bytes, piece_);
        if (stream_) {
            decipher();
            return;
        }
        if (file_.detected) {
            raw_.insert(raw_.end(), bytes.begin(), bytes.end());  // to be read again in another
        }
        sampleLetters_ += lettersIn(piece_);
        sample_ += piece_;
        piece_.clear();
        if (sampleLetters_ >= SolveOptions{}.sampleLetters || sample_.size() >= kLongestSample) {
            solveSample();
        }
    }

    // Solves from the sample and, where a key was found, begins the entry
    // with the sample deciphered; false for a refusal.
    bool solveSample() {
        if (sampleLetters_ == 0 && sample_.size() >= kLongestSample) {
            refusal_ = letterlessSample();
            return false;
        }
        ReadingAnswer answer =
            file_.detected ? solveDetected(raw_, sample_, encoding_, options_.cipher, model_)
                           : ReadingAnswer{encoding_, solve(sample_, options_.cipher, model_), {}};
        raw_ = std::vector<char>();
        SolveResult& result = answer.result;
        if (auto* refused = std::get_if<Refusal>(&result)) {
            refusal_ = std::move(*refused);
            return false;
        }
        const Solution& solution = std::get<Solution>(result);
        if (auto scoreless = refusalOfScoreless(solution)) {
            refusal_ = std::move(*scoreless);
            return false;
        }
        if (solution.sureness() == Sureness::none) {
            refusal_ = Refusal{translated("nothing Russian found under any key")};
            return false;
        }
        const std::string key = describe(solution.key);
        SolvedFile file = file_;
        file.facts = factsOf(solution, key);
        if (answer.reread) {
            file.encoding = encodingName(answer.encoding);
            utf8_ = Utf8Transcoder(answer.encoding);
            sample_ = std::move(*answer.reread);
        }
        report_.solved(file);
        stream_.emplace(LetterStream::deciphering(solution.key));
        piece_ = std::move(sample_);
        sample_ = std::string();
        decipher();
        return true;
    }

    void decipher() {
        deciphered_.clear();
        stream_->feed(piece_, deciphered_);
        piece_.clear();
        report_.plaintext(deciphered_);
    }

    Report& report_;
    const Options& options_;
    const RussianModel& model_;
    const SolvedFile& file_;
    Encoding encoding_;
    Utf8Transcoder utf8_;
    std::vector<char> raw_;  // the sample's bytes, where the encoding was detected
    std::string piece_;      // the latest block in UTF-8
    std::string sample_;
    std::size_t sampleLetters_ = 0;
    std::optional<LetterStream> stream_;
    std::string deciphered_;
    std::optional<Refusal> refusal_;
};

// A start of the text as long as the longest sample without a letter in
// any encoding (see readTextStart): the sample the solver would be given.
struct LetterlessSample {};

// One file solved and its plaintext written, or why not.
std::optional<Failure> solveFile(const std::string& name, const Options& options,
                                 const RussianModel& model, Report& report) {
    std::optional<SolvingSink> sink;
    try {
        InputFile file =
            name == "-" ? InputFile::standardInput() : InputFile::open(operandPath(name));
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
