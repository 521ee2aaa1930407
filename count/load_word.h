// Eight bytes of text as one word, from any address: the pair counts take
// their pairs from it with shifts (little-endian: the first byte lowest).
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint64_t loadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}
