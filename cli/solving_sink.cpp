/*
 * Gathers the start of a text until it holds enough letters to solve its cipher, then deciphers
 * that sample and each later block as it comes. Bytes are turned into UTF-8 first, and pass
 * through piece_ to the sample or, once stream_ exists, to the report. A refusal is final: later
 * text is ignored and, as nothing was reported before it, no answer has been begun. A text that
 * ends early is solved in end() from what there is.
 */
#include "solving_sink.h"

#include <string_view>
#include <utility>
#include <variant>

#include "cipher_reading.h"
#include "sureness.h"
#include "translation.h"

namespace {

// A Russian letter in UTF-8 begins with one of these two bytes.
std::size_t lettersIn(std::string_view utf8) {
    std::size_t letters = 0;
    for (const char c : utf8) {
        letters += c == '\xD0' || c == '\xD1' ? 1 : 0;
    }
    return letters;
}

SolutionFacts factsOf(const Solution& solution, const std::string& key) {
    const CipherKind kind = kindOf(solution.key);
    return {.cipher = nameOf(kind),
            .key = key,
            .keyInRows = kind == CipherKind::substitution,
            .alphabet = sizeOf(alphabetOf(solution.key)),
            .excess = solution.excess(),
            .sureness = solution.sureness()};
}

}  // namespace

Refusal letterlessSample() {
    // The shift turns bytes into whole MiB: 8388608 would read as 8.
    return Refusal{filledIn(translated("no Russian letters in the first %s MiB to solve from"),
                            {std::to_string(kLongestSample >> 20)})};
}

void SolvingSink::end(std::span<const char> tail) {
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
    // If the sample was solved just above, decipher() has already reported it and emptied piece_,
    // so nothing is written twice here.
    deciphered_.clear();
    stream_->feed(piece_, deciphered_);
    stream_->finish(deciphered_);
    report_.plaintext(deciphered_);
    report_.endSolved();
}

void SolvingSink::text(std::span<const char> bytes) {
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
    // The second limit bounds memory where letters are rare. The result can be ignored, as
    // refusal_ tells the later calls.
    if (sampleLetters_ >= SolveOptions{}.sampleLetters || sample_.size() >= kLongestSample) {
        solveSample();
    }
}

bool SolvingSink::solveSample() {
    if (sampleLetters_ == 0 && sample_.size() >= kLongestSample) {
        refusal_ = letterlessSample();
        return false;
    }
    ReadingAnswer answer =
        file_.detected ? solveDetected(raw_, sample_, encoding_, options_.cipher, model_)
                       : ReadingAnswer{encoding_, solve(sample_, options_.cipher, model_), {}};
    // A new vector, since clear() would keep the memory for the rest of the file.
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
    // Another encoding won: the bytes still to come must be decoded in it too, and the sample is
    // replaced by its reading in it.
    if (answer.reread) {
        file.encoding = encodingName(answer.encoding);
        utf8_ = Utf8Transcoder(answer.encoding);
        sample_ = std::move(*answer.reread);
    }
    report_.solved(file);
    stream_.emplace(LetterStream::deciphering(solution.key));
    // The sample goes the way of every later block, so the plaintext starts at the text's first
    // byte.
    piece_ = std::move(sample_);
    sample_ = std::string();
    decipher();
    return true;
}

void SolvingSink::decipher() {
    deciphered_.clear();
    stream_->feed(piece_, deciphered_);
    piece_.clear();
    report_.plaintext(deciphered_);
}
