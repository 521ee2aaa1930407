// Vigenère: the period from the columns' index of coincidence, each
// column's shift by chi-squared against Russian letters, then each key
// letter in turn changed while the sample's trigrams score better.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kind_detection.h"
#include "solvers.h"

namespace {

// Both the tally and the costs in solvePeriod must be made with this length, since costOf matches
// the one against the other.
constexpr unsigned kScoringLength = 3;
constexpr unsigned kRefiningRounds = 6;

// The Russian share of each letter of the alphabet.
std::vector<double> sharesOf(const RussianModel& model, Alphabet alphabet) {
    // The model keeps its shares by place in the 33-letter alphabet, so a 32-letter index first
    // goes through fullIndexOf. The result's size is the alphabet's size, and columnShift relies
    // on that.
    std::vector<double> shares;
    for (unsigned i = 0; i < sizeOf(alphabet); ++i) {
        const auto letter = static_cast<std::uint8_t>(i);
        shares.push_back(
            model.letterShares()[alphabet == Alphabet::full33 ? letter : fullIndexOf(letter)]);
    }
    return shares;
}

// Tries every shift of one column and returns the one whose expected letter counts lie nearest the
// real ones. Each value in letters must be below shares.size(), and period must not be zero.
std::uint8_t columnShift(std::span<const std::uint8_t> letters, unsigned column, unsigned period,
                         std::span<const double> shares) {
    const auto n = static_cast<unsigned>(shares.size());
    std::vector<double> counts(n, 0.0);
    double total = 0;
    for (std::size_t i = column; i < letters.size(); i += period) {
        counts[letters[i]] += 1;
        total += 1;
    }
    std::uint8_t best = 0;
    double bestChi = 1e300;
    for (unsigned shift = 0; shift < n; ++shift) {
        double chi = 0;
        for (unsigned c = 0; c < n; ++c) {
            // A cipher letter c under this shift stands for plain letter c - shift; adding n first
            // keeps the unsigned difference from wrapping. With n = 33, c = 2 and shift = 5 the
            // plain letter is 30. The 1e-9 keeps the division below from dividing by zero when a
            // share is zero or the column is empty.
            const double expected = total * shares[(c + n - shift) % n] + 1e-9;
            chi += (counts[c] - expected) * (counts[c] - expected) / expected;
        }
        // Strictly less, so the smallest shift wins a tie; a column with no letters scores the
        // same for all shifts and gets 0.
        if (chi < bestChi) {
            bestChi = chi;
            best = static_cast<std::uint8_t>(shift);
        }
    }
    return best;
}

// A word that repeats a shorter one is the shorter one.
void shortenRepeats(std::vector<std::uint8_t>& word) {
    // Lengths are tried upwards, so the shortest repeat wins: 3 7 3 7 fails at 1, then at 2 its
    // tail 3 7 equals its start, and it becomes 3 7.
    for (std::size_t period = 1; period < word.size(); ++period) {
        if (word.size() % period == 0 &&
            std::equal(word.begin() + static_cast<std::ptrdiff_t>(period), word.end(),
                       word.begin())) {
            word.resize(period);
            return;
        }
    }
}

VigenereKey solvePeriod(const CipherSample& sample, const RussianModel& model, Alphabet alphabet,
                        std::span<const std::uint8_t> letters, unsigned period) {
    const std::vector<double> shares = sharesOf(model, alphabet);
    VigenereKey key{{}, alphabet};
    for (unsigned column = 0; column < period; ++column) {
        key.word.push_back(columnShift(letters, column, period, shares));
    }
    // The tally does not depend on the key, so it is taken once and each trial key below only has
    // to be costed against it.
    const NgramTally tally = tallyOf(sample, kScoringLength, period, alphabet);
    const auto costs = model.costs(kScoringLength, sample.wordBreaks);
    std::uint64_t best = costOf(tally, decipheringMaps(key), costs);
    for (unsigned round = 0; round < kRefiningRounds; ++round) {
        bool changed = false;
        for (unsigned column = 0; column < period; ++column) {
            const std::uint8_t kept = key.word[column];
            std::uint8_t bestShift = kept;
            for (unsigned shift = 0; shift < sizeOf(alphabet); ++shift) {
                key.word[column] = static_cast<std::uint8_t>(shift);
                const std::uint64_t cost = costOf(tally, decipheringMaps(key), costs);
                if (cost < best) {
                    best = cost;
                    bestShift = static_cast<std::uint8_t>(shift);
                }
            }
            // The trial loop leaves the last shift in the key, so the best one must be put back
            // before the next column is tried. As best carries over from column to column, the
            // cost never rises.
            key.word[column] = bestShift;
            changed = changed || bestShift != kept;
        }
        // After a round without a change no single letter can improve the key, and another round
        // would only repeat the same trials.
        if (!changed) {
            break;
        }
    }
    shortenRepeats(key.word);
    return key;
}

// log2 of how many keys there are of the periods, in both alphabets: the
// key was chosen among them all.
double keysOfPeriods(const std::vector<unsigned>& periods) {
    // Adds the key counts as powers of two with the largest factored out, so that exp2 gets no
    // positive exponent and cannot overflow. Two periods of 10 bits each give a share of 2 and a
    // result of 11. The list must not be empty, or the logarithm is taken of zero.
    double most = 0;
    std::vector<double> bits;
    for (const unsigned period : periods) {
        bits.push_back(keyBits(VigenereKey{std::vector<std::uint8_t>(period, 0), {}}));
        most = std::max(most, bits.back());
    }
    double share = 0;  // their sum over 2^most
    for (const double b : bits) {
        share += std::exp2(b - most);
    }
    return most + std::log2(share);
}

}  // namespace

Solution solveVigenere(const CipherSample& sample, const RussianModel& model) {
    std::optional<Solution> best;
    // Each period is kept once even if both alphabets try it, because keysOfPeriods counts both
    // alphabets by itself.
    std::vector<unsigned> tried;
    for (const Alphabet alphabet : {Alphabet::full33, Alphabet::withoutYo32}) {
        const std::vector<std::uint8_t> letters = lettersOf(sample, alphabet);
        const unsigned longest = longestPeriodFor(letters.size());
        const std::vector<double> coincidences =
            periodCoincidences(letters, sizeOf(alphabet), longest);
        // The period the coincidences point to, and the next most likely two.
        std::vector<unsigned> periods = {likeliestPeriod(coincidences)};
        std::vector<unsigned> ranked(longest);
        for (unsigned p = 0; p < longest; ++p) {
            ranked[p] = p + 1;
        }
        // The coincidences are indexed by the period itself, hence the p + 1 above. The stable
        // sort puts the shorter of two equal periods first.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](unsigned x, unsigned y) { return coincidences[x] > coincidences[y]; });
        // The likeliest period may turn up again in the ranking and is skipped there: with 5
        // chosen and a ranking of 10, 5, 15, the three tried are 5, 10 and 15.
        for (std::size_t i = 0; i < ranked.size() && periods.size() < 3; ++i) {
            if (std::find(periods.begin(), periods.end(), ranked[i]) == periods.end()) {
                periods.push_back(ranked[i]);
            }
        }
        for (const unsigned period : periods) {
            if (std::find(tried.begin(), tried.end(), period) == tried.end()) {
                tried.push_back(period);
            }
            Solution solution =
                scored(solvePeriod(sample, model, alphabet, letters, period), sample, model);
            // Quadgrams judge between periods and alphabets, where solvePeriod climbed by
            // trigrams. An equal score keeps the earlier solution, so the 33-letter alphabet wins
            // a tie.
            if (!best || solution.bitsPerQuadgram < best->bitsPerQuadgram) {
                best = std::move(solution);
            }
        }
    }
    best->searchBits = keysOfPeriods(tried);
    return *best;
}
