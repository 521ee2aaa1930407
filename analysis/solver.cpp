#include "solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// A key of a wider search that is a Caesar key, named so: chosen among the
// wider search's keys still.
Solution asCaesar(const Solution& found, unsigned shift, Alphabet alphabet,
                  const CipherSample& sample, const RussianModel& model) {
    Solution caesar = scored(CaesarKey{shift, alphabet}, sample, model);
    caesar.searchBits = found.searchBits;
    return caesar;
}

// Whether a search's answer is sure enough to take without trying the
// kinds of larger keys: it reads as Russian, and the text is long enough
// for its reading to tell.
bool takenAtOnce(const Solution& answer) {
    return answer.sureness() <= Sureness::middling;
}

// A Vigenère key of one letter, or an affine key multiplying by 1, is a
// Caesar key, named so.
Solution namedByItsKind(Solution answer, const CipherSample& sample, const RussianModel& model) {
    if (const auto* key = std::get_if<VigenereKey>(&answer.key); key && key->word.size() == 1) {
        return asCaesar(answer, key->word[0], key->alphabet, sample, model);
    }
    if (const auto* key = std::get_if<AffineKey>(&answer.key); key && key->a == 1) {
        return asCaesar(answer, key->b, key->alphabet, sample, model);
    }
    return answer;
}

Solution solveAuto(const CipherSample& sample, const RussianModel& model,
                   const SolveOptions& options) {
    // The kinds in the order of their keys' size, the smaller first on a tie.
    std::vector<Solution> answers;
    if (evidenceOf(sample).oneAlphabet) {
        Solution affine = namedByItsKind(solveShift(sample, model, true), sample, model);
        if (takenAtOnce(affine)) {
            // Unless a substitution near its key describes the text in fewer
            // bits: two letters of a substitution exchanged read as Russian
            // under the identity, highly sure.
            Solution near = solveSubstitutionNear(affine.key, sample, model, options);
            return near.descriptionBits() < affine.descriptionBits() ? near : affine;
        }
        answers.push_back(solveShift(sample, model, false));
        answers.push_back(std::move(affine));
        // Two or three alphabets in turn keep enough of Russian's coincidence
        // to pass for one, and so does a key of one letter but a few; the
        // columns of a period show the former in a long text alone.
        answers.push_back(namedByItsKind(solveVigenere(sample, model), sample, model));
    } else {
        Solution vigenere = namedByItsKind(solveVigenere(sample, model), sample, model);
        if (takenAtOnce(vigenere)) {
            return vigenere;
        }
        answers.push_back(solveShift(sample, model, false));
        answers.push_back(solveShift(sample, model, true));
        answers.push_back(std::move(vigenere));
    }
    answers.push_back(solveSubstitution(sample, model, options));
    // The first of the shortest descriptions: a substitution's 122.7 bits
    // of key fit any short text closer than a shift's 6, and pay for it.
    const auto best =
        std::min_element(answers.begin(), answers.end(), [](const Solution& x, const Solution& y) {
            return x.descriptionBits() < y.descriptionBits();
        });
    // A Caesar key is as sure as the widest shift or Vigenère search run
    // beside its own allows, as it would be had that search found it
    // (random letters of 12 read middling under one of the 65 shifts).
    if (kindOf(best->key) == CipherKind::caesar) {
        for (const Solution& other : answers) {
            if (kindOf(other.key) != CipherKind::substitution) {
                best->searchBits = std::max(best->searchBits, other.searchBits);
            }
        }
    }
    return std::move(*best);
}

// 2 to the entropy of the tally's n-grams.
double effectiveCount(const NgramTally& tally) {
    const auto total = static_cast<double>(tally.total);
    double entropy = 0;
    for (const TallyEntry& entry : tally.entries) {
        const double p = entry.count / total;
        entropy -= p * std::log2(p);
    }
    return std::exp2(entropy);
}

}  // namespace

Solution scored(CipherKey key, const CipherSample& sample, const RussianModel& model) {
    const auto* vigenere = std::get_if<VigenereKey>(&key);
    const auto period =
        static_cast<unsigned>(vigenere ? std::max<std::size_t>(vigenere->word.size(), 1) : 1);
    const NgramTally tally = tallyOf(sample, 4, period, alphabetOf(key));
    const std::vector<LetterMap> maps = decipheringMaps(key);
    const std::uint64_t cost = costOf(tally, maps, model.costs(4, sample.wordBreaks));
    // Each quadgram's first three symbols, whose cost the quadgram's includes.
    std::uint64_t prefixes = 0;
    for (const TallyEntry& entry : tally.entries) {
        prefixes += std::uint64_t{entry.count} *
                    entryCost(entry, 3, maps, sample.wordBreaks, model.costs(3, sample.wordBreaks));
    }
    Solution solution{std::move(key), 0, model.expectedCost(4, sample.wordBreaks) / kCostScale};
    solution.quadgrams = tally.total;
    solution.letters = sample.letters;
    solution.effectiveQuadgrams = effectiveCount(tally);
    solution.searchBits = keyBits(solution.key);
    solution.textBits = (static_cast<double>(cost) - static_cast<double>(prefixes)) / kCostScale;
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
