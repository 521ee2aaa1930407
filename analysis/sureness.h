// How sure a solved key is, by how much its plaintext's quadgrams cost
// beyond Russian text's (Solution::excess, in bits a quadgram): the one
// scale that the kind of a cipher is told by, that --solve refuses by, and
// that the table, the JSON and the page put in words.
#pragma once

enum class Sureness {
    high,      // reads as ordinary Russian
    middling,  // as Russian with a few letters wrong, or a short text
    low,       // part of the key is likely wrong
    none,      // no more Russian than a wrong key gives (random letters: 10 or more)
};

constexpr Sureness surenessOf(double excess) {
    return excess < 1     ? Sureness::high
           : excess < 2.5 ? Sureness::middling
           : excess <= 5  ? Sureness::low
                          : Sureness::none;
}
