// What a ciphertext's letters say of its cipher. Russian letters coincide
// (two letters drawn at random are the same) about 0.055 of the time,
// random ones 1/33; a cipher of one alphabet keeps Russian's coincidence,
// one of several alphabets (Vigenère) keeps it only within each column of
// its period.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cipher_sample.h"

inline constexpr double kRussianCoincidence = 0.055;
inline constexpr double kRandomCoincidence = 1.0 / kAlphabetSize;

double indexOfCoincidence(std::span<const std::uint32_t> counts);

struct KindEvidence {
    double coincidence = 0;  // of all the letters
    bool oneAlphabet = false;
};

KindEvidence evidenceOf(const CipherSample& sample);

// The sample's letters in the alphabet's order, without ё for the 32.
std::vector<std::uint8_t> lettersOf(const CipherSample& sample, Alphabet alphabet);

// The mean coincidence of the columns of each period 1..maxPeriod, of the
// letters of the alphabet in order (index 0 unused).
std::vector<double> periodCoincidences(std::span<const std::uint8_t> letters, unsigned alphabetSize,
                                       unsigned maxPeriod);
// The longest period that this many letters can show: each column needs a
// few letters for its coincidence.
unsigned longestPeriodFor(std::size_t letters);
// The period the coincidences point to: the shortest whose columns come
// close to the best, or 1 for none.
unsigned likeliestPeriod(std::span<const double> coincidences);
