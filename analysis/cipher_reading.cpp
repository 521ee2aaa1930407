/*
 * Settles the encoding of a ciphertext by solving it in each candidate reading and keeping the
 * answer with the shortest description. The candidates are found from the sample's bytes alone,
 * but each one other than the detected is read anew from all the raw bytes given. With fewer than
 * two candidates, or with the detected encoding not among them, the text is solved once as it
 * came.
 */
#include "cipher_reading.h"

#include <algorithm>
#include <vector>

#include "cipher_encoding.h"
#include "utf8_transcoder.h"

namespace {

// The bytes up to the sample's last letter: what the solver reads of them,
// and all that tells the readings apart.
std::span<const char> sampleBytes(std::span<const char> raw, Encoding detected) {
    const LetterTable& letters = letterTable(detected);
    std::size_t left = SolveOptions{}.sampleLetters;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        // The decrement is reached only for letters, so `left` counts letters and not bytes; a
        // text that runs out first is returned whole.
        if (letters[static_cast<unsigned char>(raw[at])] != kNotALetter && --left == 0) {
            return raw.first(at + 1);
        }
    }
    return raw;
}

std::string readIn(Encoding encoding, std::span<const char> raw) {
    std::string text;
    Utf8Transcoder utf8(encoding);
    utf8.feed(raw, text);
    utf8.finish(text);
    return text;
}

bool shorter(const SolveResult& x, const SolveResult& y) {
    const auto* first = std::get_if<Solution>(&x);
    const auto* second = std::get_if<Solution>(&y);
    // A result without a solution is never shorter, and any solution beats none. Equal lengths
    // give false, so on a tie the earlier reading stays.
    return first != nullptr &&
           (second == nullptr || first->descriptionBits() < second->descriptionBits());
}

}  // namespace

ReadingAnswer solveDetected(std::span<const char> raw, std::string_view text, Encoding detected,
                            std::optional<CipherKind> kind, const RussianModel& model) {
    const std::vector<Encoding> readings = isSingleByte(detected)
                                               ? cipherReadings(sampleBytes(raw, detected))
                                               : std::vector<Encoding>{};
    if (readings.size() < 2 ||
        std::find(readings.begin(), readings.end(), detected) == readings.end()) {
        return {detected, solve(text, kind, model), std::nullopt};
    }
    std::optional<ReadingAnswer> best;
    for (const Encoding reading : readings) {
        std::optional<std::string> reread;
        if (reading != detected) {
            reread = readIn(reading, raw);
        }
        SolveResult result = solve(reread ? std::string_view(*reread) : text, kind, model);
        if (!best || shorter(result, best->result)) {
            best = ReadingAnswer{reading, std::move(result), std::move(reread)};
        }
    }
    return std::move(*best);
}
