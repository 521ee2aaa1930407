// What the cipher solver's tests share: the model, built once, and a
// substitution key shuffled by a seed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>

#include "cipher_key.h"
#include "russian_model.h"

inline const RussianModel& model() {
    static const RussianModel kModel;
    return kModel;
}

inline SubstitutionKey shuffledKey(unsigned seed) {
    SubstitutionKey key;
    std::iota(key.plainOf.begin(), key.plainOf.end(), std::uint8_t{0});
    std::mt19937 random(seed);
    std::shuffle(key.plainOf.begin(), key.plainOf.end(), random);
    return key;
}
