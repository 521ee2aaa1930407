/*
 * Judges from letter statistics whether one alphabet enciphered a text and, if several did, after
 * how many letters they repeat. The first question needs only the sample's counts. For the second,
 * the letters are dealt into columns for each candidate period, and the mean coincidences, indexed
 * by period, are compared. No state is kept between calls.
 */
#include "kind_detection.h"

#include <algorithm>
#include <vector>

double indexOfCoincidence(std::span<const std::uint32_t> counts) {
    double pairs = 0;
    double total = 0;
    for (const std::uint32_t c : counts) {
        // Counts ordered pairs of equal letters: counts 3 and 1 give 6 of 4 * 3 = 12, so 0.5. In
        // 32 bits the product would wrap from a count of 65537.
        const auto count = static_cast<double>(c);
        pairs += count * (count - 1);
        total += c;
    }
    return total < 2 ? 0 : pairs / (total * (total - 1));
}

KindEvidence evidenceOf(const CipherSample& sample) {
    KindEvidence evidence;
    evidence.coincidence = indexOfCoincidence(sample.letterCounts);
    // Halfway between random and Russian letters.
    evidence.oneAlphabet = evidence.coincidence > (kRandomCoincidence + kRussianCoincidence) / 2;
    return evidence;
}

std::vector<std::uint8_t> lettersOf(const CipherSample& sample, Alphabet alphabet) {
    std::vector<std::uint8_t> letters;
    for (const std::uint8_t s : sample.symbols) {
        if (isCipherLetter(s, alphabet)) {
            letters.push_back(alphabet == Alphabet::full33 ? s : shortIndexOf(s));
        }
    }
    return letters;
}

unsigned longestPeriodFor(std::size_t letters) {
    constexpr unsigned kLongestPeriod = 40;
    constexpr unsigned kLettersPerColumnAtLeast = 6;
    // 100 letters allow periods up to 16, 600 reach the cap of 40, and fewer than 6 still give 1.
    return static_cast<unsigned>(
        std::clamp<std::size_t>(letters / kLettersPerColumnAtLeast, 1, kLongestPeriod));
}

std::vector<double> periodCoincidences(std::span<const std::uint8_t> letters, unsigned alphabetSize,
                                       unsigned maxPeriod) {
    std::vector<double> result(maxPeriod + 1, 0.0);
    std::vector<std::uint32_t> counts;
    for (unsigned period = 1; period <= maxPeriod; ++period) {
        double sum = 0;
        for (unsigned column = 0; column < period; ++column) {
            counts.assign(alphabetSize, 0);
            for (std::size_t i = column; i < letters.size(); i += period) {
                // The index is not checked: each letter must be below alphabetSize.
                ++counts[letters[i]];
            }
            sum += indexOfCoincidence(counts);
        }
        result[period] = sum / period;
    }
    return result;
}

unsigned likeliestPeriod(std::span<const double> coincidences) {
    if (coincidences.size() < 2) {
        return 1;
    }
    const double best = *std::max_element(coincidences.begin() + 1, coincidences.end());
    // Multiples of the true period score about as well as it does, so the best alone could be a
    // multiple. With 0.054 at 3 and a best of 0.056 at 6, the threshold is about 0.048 and 3 is
    // returned.
    const double threshold = kRandomCoincidence + 0.7 * (best - kRandomCoincidence);
    for (std::size_t period = 1; period < coincidences.size(); ++period) {
        if (coincidences[period] >= threshold) {
            return static_cast<unsigned>(period);
        }
    }
    // Reached when even the best is below the random level: the threshold then lies above it.
    return 1;
}
