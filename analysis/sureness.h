// How sure a solved key is, by how much its plaintext's quadgrams cost
// beyond Russian text's (Solution::excess, in bits a quadgram): the one
// scale that takes a short search's answer at once in telling the kind,
// that --solve refuses by, and that the table, the JSON and the page put
// in words.
#pragma once

#include <algorithm>

enum class Sureness {
    high,      // reads as ordinary Russian
    middling,  // as Russian with a few letters wrong, or a short text
    low,       // part of the key is likely wrong
    none,      // no more Russian than a wrong key gives (random letters: 10 or more)
};

constexpr Sureness surenessOf(double excess) {
    return excess < 1     ? Sureness::high
           : excess < 2.5 ? Sureness::middling
           : excess < 5   ? Sureness::low
                          : Sureness::none;
}

// With fewer quadgrams of letters than the key holds bits, some key of
// the search makes any letters read as Russian: of 40 random texts of each
// length, some scored high under Caesar up to 8 letters, affine 10,
// substitution 48, and middling under substitution up to 96. The excess of
// so short a text tells nothing, and its key is at most low.
constexpr Sureness surenessOf(double excess, double quadgrams, double keyBits) {
    const Sureness byExcess = surenessOf(excess);
    return quadgrams < keyBits ? std::max(byExcess, Sureness::low) : byExcess;
}
