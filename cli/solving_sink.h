// --solve's reading of one file: the blocks of its text taken as they come,
// a sample of its start solved, then the rest deciphered as it is read, in
// bounded memory.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_line.h"
#include "encodings.h"
#include "letter_stream.h"
#include "report.h"
#include "russian_model.h"
#include "solver.h"
#include "text_blocks.h"
#include "utf8_transcoder.h"

// The sample is the start of the text up to the solver's letters, or this
// much UTF-8 where letters are sparse.
inline constexpr std::size_t kLongestSample = std::size_t{4} << 20;

// A sample as long as the longest and without a letter: what follows may
// have some, but the key is looked for in the sample alone.
Refusal letterlessSample();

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
    void end(std::span<const char> tail);
    // The entry was begun, and must be ended whatever happens.
    bool begun() const { return stream_.has_value(); }
    const std::optional<Refusal>& refusal() const { return refusal_; }

  private:
    void text(std::span<const char> bytes);
    // Solves from the sample and, where a key was found, begins the entry
    // with the sample deciphered; false for a refusal.
    bool solveSample();
    void decipher();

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
