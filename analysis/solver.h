// Finds the key of a ciphertext from its statistics: Caesar and affine by
// trying every key, Vigenère by the period's index of coincidence and each
// column's chi-squared, then the n-gram score; substitution by hill
// climbing with restarts on quadgrams. The kind, when not given, is the
// one whose answer describes the text shortest (Solution::descriptionBits),
// the letters' coincidences (kind_detection.h) choosing which kinds to try
// first. Every search is bounded and seeded: the same text and options
// give the same answer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cipher_key.h"
#include "russian_model.h"
#include "sureness.h"

struct Solution {
    CipherKey key;
    // How Russian the sample reads deciphered: the mean cost of its
    // quadgrams in bits, and what the model expects of Russian text; the
    // excess, the one beyond the other, is how sure the key is (sureness.h).
    double bitsPerQuadgram = 0;
    double russianBitsPerQuadgram = 0;
    // The sample's quadgrams that the score is of: none in a text of two or
    // three letters, where every key scores the same and says nothing.
    std::uint64_t quadgrams = 0;
    // The sample's letters. Those alone are what a key chooses the reading
    // of: random letters broken into words read as Russian under some key
    // about as often as a run of them, though the breaks add quadgrams.
    std::uint64_t letters = 0;
    // How many quadgrams the sample has in effect: as many equally frequent
    // ones as would hold as much information (2 to the entropy of its
    // quadgrams, at their places in the key's period). A text that repeats
    // a few letters over and over ("абаб...", with a stray letter here and
    // there) tells a key no more than those few, however long it is; in
    // ordinary text nearly every quadgram is one of its own.
    double effectiveQuadgrams = 0;
    // What the key was chosen among, in bits: its own kind's keys
    // (keyBits), those of every period a Vigenère search tried, or the
    // wider search's that found a Caesar key in telling the kind.
    double searchBits = 0;
    // What the sample takes to write down under the key, in bits: each
    // quadgram's cost given the three symbols before it (the joint costs
    // alone count each symbol four times over).
    double textBits = 0;
    // The key's bits and the text's under it: of the answers of several
    // kinds, the one that says the text shortest fits it, not merely the
    // one whose larger search found a closer reading.
    double descriptionBits() const { return textBits + searchBits; }
    double excess() const { return bitsPerQuadgram - russianBitsPerQuadgram; }
    // The excess put in words, for a sample long enough to tell the key.
    Sureness sureness() const {
        return surenessOf(
            excess(),
            std::min(static_cast<double>(letters > 3 ? letters - 3 : 0), effectiveQuadgrams),
            searchBits);
    }
};

struct Refusal {
    std::string reason;
};

using SolveResult = std::variant<Solution, Refusal>;

struct SolveOptions {
    // The key is found from this many letters of the text at most.
    std::size_t sampleLetters = 20000;
    std::uint64_t seed = 1;
    // Substitution: climbs after the first, each from the best key so far
    // with a few letters swapped.
    unsigned restarts = 40;
    // Substitution: the n-grams it climbs on, 2 to 4.
    unsigned substitutionLength = 4;
};

// Why a solution says nothing, for the front ends to refuse it: none where
// its score rests on quadgrams.
std::optional<Refusal> refusalOfScoreless(const Solution& solution);

// `kind`: nothing for telling it from the text.
SolveResult solve(std::string_view ciphertext, std::optional<CipherKind> kind,
                  const RussianModel& model, const SolveOptions& options = {});
