#include "solver.h"

#include <algorithm>

#include "kind_detection.h"
#include "solvers.h"
#include "sureness.h"
#include "translation.h"

namespace {

std::optional<Refusal> refusalOf(const CipherSample& sample) {
    if (sample.letters == 0) {
        return Refusal{translated("no Russian letters to solve")};
    }
    const auto distinct = std::count_if(sample.letterCounts.begin(), sample.letterCounts.end(),
                                        [](std::uint32_t c) { return c > 0; });
    if (sample.letters == 1) {
        return Refusal{translated("one letter is too few to solve")};
    }
    if (distinct == 1) {
        return Refusal{translated("one letter repeated has no statistics to solve")};
    }
    return std::nullopt;
}

// Whether the columns' coincidences point to a period beyond one, in either
// alphabet (ё, no letter of the 32, takes no place in their period).
bool periodBeyondOne(const CipherSample& sample) {
    for (const Alphabet alphabet : {Alphabet::full33, Alphabet::withoutYo32}) {
        const std::vector<std::uint8_t> letters = lettersOf(sample, alphabet);
        const std::vector<double> coincidences =
            periodCoincidences(letters, sizeOf(alphabet), longestPeriodFor(letters.size()));
        if (likeliestPeriod(coincidences) > 1) {
            return true;
        }
    }
    return false;
}

// A key of a wider search that is a Caesar key, named so: chosen among the
// wider search's keys still.
Solution asCaesar(const Solution& found, unsigned shift, Alphabet alphabet,
                  const CipherSample& sample, const RussianModel& model) {
    Solution caesar = scored(CaesarKey{shift, alphabet}, sample, model);
    caesar.searchBits = found.searchBits;
    return caesar;
}

Solution solveAuto(const CipherSample& sample, const RussianModel& model,
                   const SolveOptions& options) {
    if (!evidenceOf(sample).oneAlphabet) {
        Solution vigenere = solveVigenere(sample, model);
        if (const auto* key = std::get_if<VigenereKey>(&vigenere.key);
            key && key->word.size() == 1) {
            return asCaesar(vigenere, key->word[0], key->alphabet, sample, model);
        }
        return vigenere;
    }
    Solution affine = solveShift(sample, model, true);
    // A monoalphabetic answer that reads as Russian is taken for the kind.
    if (surenessOf(affine.excess()) <= Sureness::middling) {
        if (const auto* key = std::get_if<AffineKey>(&affine.key); key && key->a == 1) {
            return asCaesar(affine, key->b, key->alphabet, sample, model);
        }
        return affine;
    }
    // Two or three alphabets in turn keep enough of Russian's coincidence to
    // pass for one; the columns of their period tell them from a substitution.
    if (periodBeyondOne(sample)) {
        Solution vigenere = solveVigenere(sample, model);
        if (surenessOf(vigenere.excess()) <= Sureness::middling) {
            return vigenere;
        }
    }
    return solveSubstitution(sample, model, options);
}

}  // namespace

Solution scored(CipherKey key, const CipherSample& sample, const RussianModel& model) {
    const auto* vigenere = std::get_if<VigenereKey>(&key);
    const auto period =
        static_cast<unsigned>(vigenere ? std::max<std::size_t>(vigenere->word.size(), 1) : 1);
    const NgramTally tally = tallyOf(sample, 4, period, alphabetOf(key));
    const std::uint64_t cost =
        costOf(tally, decipheringMaps(key), model.costs(4, sample.wordBreaks));
    Solution solution{std::move(key), 0, model.expectedCost(4, sample.wordBreaks) / kCostScale};
    solution.quadgrams = tally.total;
    solution.letters = sample.letters;
    solution.searchBits = keyBits(solution.key);
    solution.bitsPerQuadgram = tally.total == 0 ? 0
                                                : static_cast<double>(cost) /
                                                      static_cast<double>(tally.total) / kCostScale;
    return solution;
}

std::optional<Refusal> refusalOfScoreless(const Solution& solution) {
    if (solution.quadgrams == 0) {
        return Refusal{translated("too few letters to tell one key from another")};
    }
    return std::nullopt;
}

SolveResult solve(std::string_view ciphertext, std::optional<CipherKind> kind,
                  const RussianModel& model, const SolveOptions& options) {
    const CipherSample sample = sampleOf(ciphertext, options.sampleLetters);
    if (auto refusal = refusalOf(sample)) {
        return *refusal;
    }
    if (!kind) {
        return solveAuto(sample, model, options);
    }
    switch (*kind) {
        case CipherKind::caesar:
            return solveShift(sample, model, false);
        case CipherKind::affine:
            return solveShift(sample, model, true);
        case CipherKind::vigenere:
            return solveVigenere(sample, model);
        case CipherKind::substitution:
            return solveSubstitution(sample, model, options);
    }
    return Refusal{translated("no such kind of cipher")};
}
