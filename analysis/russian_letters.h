// Russian as it is written: the share of each letter among the letters of
// the Russian National Corpus, in percent, in the folded order а..я, ё.
#pragma once

#include <array>

inline constexpr std::array<float, 33> kRussianShares = {
    8.01f, 1.59f, 4.54f, 1.70f,  2.98f, 8.45f, 0.94f, 1.65f, 7.35f, 1.21f, 3.49f,
    4.40f, 3.21f, 6.70f, 10.97f, 2.81f, 4.73f, 5.47f, 6.26f, 2.62f, 0.26f, 0.97f,
    0.48f, 1.44f, 0.73f, 0.36f,  0.04f, 1.90f, 1.74f, 0.32f, 0.64f, 2.01f,
    0.04f,  // ё
};
