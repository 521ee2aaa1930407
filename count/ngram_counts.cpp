/*
 * Adds and joins tables of n-gram counts. A sum with += treats the two texts as unrelated, while
 * append builds on that sum and then counts the n-grams across the join, found from one side's
 * tail and the other's head. Pieces must therefore be appended in text order, and append renews
 * head and tail so that the next join works too.
 */
#include "ngram_counts.h"

#include <algorithm>

std::size_t ngramTableSize(unsigned n) {
    std::size_t size = 1;
    for (unsigned i = 0; i < n; ++i) {
        size *= kFoldedLetterCount;
    }
    return size;
}

NgramCounts::NgramCounts(unsigned n) : length(n) {
    if (n > 0) {
        counts.assign(ngramTableSize(n), 0);
    }
}

NgramCounts& NgramCounts::operator+=(const NgramCounts& other) {
    if (other.empty()) {
        return *this;
    }
    if (empty()) {
        length = other.length;
    }
    // Edges handed over without counts have a length but no table, so the table is made here on
    // the first sum.
    if (counts.empty()) {
        counts.assign(ngramTableSize(length), 0);
    }
    for (std::size_t i = 0; i < counts.size() && i < other.counts.size(); ++i) {
        counts[i] += other.counts[i];
    }
    return *this;
}

void NgramCounts::append(const NgramCounts& next) {
    if (next.empty()) {
        return;
    }
    if (empty()) {
        *this += next;
        head = next.head;
        tail = next.tail;
        return;
    }
    *this += next;
    const std::size_t edge = length - 1;
    // The last letters of this text, then the first of the next: each run
    // of `length` in them that takes from both sides is an n-gram across.
    std::vector<std::uint8_t> joined(tail.symbols.begin(), tail.symbols.begin() + tail.size);
    joined.insert(joined.end(), next.head.symbols.begin(),
                  next.head.symbols.begin() + next.head.size);
    // With tail а, б and head в, г and a length of 3, the windows are абв (index 35) and бвг
    // (index 1158).
    for (std::size_t start = 0; start < tail.size && start + length <= joined.size(); ++start) {
        std::size_t index = 0;
        bool letters = true;
        for (std::size_t i = start; i < start + length; ++i) {
            letters = letters && joined[i] != kBreak;
            index = index * kFoldedLetterCount + joined[i];
        }
        if (letters && start + length > tail.size) {
            ++counts[index];
        }
    }
    // A piece shorter than the edge lends its neighbour's characters.
    if (head.size < edge) {
        std::vector<std::uint8_t> first(head.symbols.begin(), head.symbols.begin() + head.size);
        first.insert(first.end(), next.head.symbols.begin(),
                     next.head.symbols.begin() + next.head.size);
        head.size = static_cast<std::uint8_t>(std::min(edge, first.size()));
        std::copy_n(first.begin(), head.size, head.symbols.begin());
    }
    // When next is shorter than the edge, its head holds all of it, so joined ends with the true
    // last characters: tail а, б and a lone в give б, в.
    if (next.tail.size < edge) {
        const std::size_t size = std::min(edge, joined.size());
        std::array<std::uint8_t, kLongestNgram - 1> last{};
        std::copy(joined.end() - static_cast<std::ptrdiff_t>(size), joined.end(), last.begin());
        tail.symbols = last;
        tail.size = static_cast<std::uint8_t>(size);
    } else {
        tail = next.tail;
    }
}
