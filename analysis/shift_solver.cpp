// Caesar and affine ciphers have few keys (33 or 32 shifts; 660 or 512
// affine ones): each is scored on the sample's trigrams, in both alphabets.
#include <numeric>

#include "solvers.h"

namespace {

constexpr unsigned kScoringLength = 3;

}  // namespace

Solution solveShift(const CipherSample& sample, const RussianModel& model, bool affine) {
    // At one place in the period, ё's place does not matter: one tally serves both.
    const NgramTally tally = tallyOf(sample, kScoringLength, 1, Alphabet::full33);
    const auto costs = model.costs(kScoringLength, sample.wordBreaks);
    CipherKey best = CaesarKey{};
    std::uint64_t bestCost = UINT64_MAX;
    for (const Alphabet alphabet : {Alphabet::full33, Alphabet::withoutYo32}) {
        const unsigned n = sizeOf(alphabet);
        for (unsigned a = 1; a < n; ++a) {
            if (std::gcd(a, n) != 1 || (!affine && a > 1)) {
                continue;
            }
            for (unsigned b = 0; b < n; ++b) {
                const CipherKey key = affine ? CipherKey{AffineKey{a, b, alphabet}}
                                             : CipherKey{CaesarKey{b, alphabet}};
                const std::uint64_t cost = costOf(tally, decipheringMaps(key), costs);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = key;
                }
            }
        }
    }
    return scored(best, sample, model);
}
