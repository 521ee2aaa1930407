// The CR LF count of a vector kernel, written once over the width of its
// step: V is one kernel's vector operations (SSE2's in cr_lf.cpp, AVX2's in
// cr_lf_avx2.cpp), `vectors` of them a step with one test for a 0x1A in
// them all. Each includes it into its own anonymous namespace, with
// LETTERFREQ_CR_LF_TARGET the target attribute its vectors need (empty for
// SSE2, LETTERFREQ_AVX2), so that the loop inlines the operations.
#pragma once

#include <cstddef>

#include "cr_lf.h"
#include "cr_lf_kernels.h"

namespace {

// Pairs tallied per byte lane, 255 at most in a lane between two sums, up
// to the first step that holds a 0x1A, for the scalar form to find it.
template <typename V, std::size_t vectors>
LETTERFREQ_CR_LF_TARGET Taken countCrBeforeLfInSteps(const char* in, std::size_t size) {
    constexpr std::size_t kStep = vectors * V::kWidth;
    constexpr unsigned kStepsPerSum = 255 / vectors;  // each adds at most `vectors` to a lane
    const typename V::Bytes cr = V::splat(kCr);
    const typename V::Bytes lf = V::splat(kLf);
    const typename V::Bytes endOfText = V::splat(kEndOfText);
    std::size_t i = 0;
    std::size_t pairs = 0;
    bool ended = false;
    // The bound leaves a byte past the step for the last one's look at its successor.
    while (!ended && i + kStep + 1 <= size) {
        typename V::Bytes tallies = V::zero();
        for (unsigned n = 0; n < kStepsPerSum && i + kStep + 1 <= size; ++n, i += kStep) {
            typename V::Bytes ends = V::zero();
            for (std::size_t k = 0; k < vectors; ++k) {
                ends = V::either(ends, V::equal(V::load(in + i + k * V::kWidth), endOfText));
            }
            if (V::any(ends)) {
                ended = true;
                break;
            }
            // (The chunks loaded again are the registers' of the test above.)
            for (std::size_t k = 0; k < vectors; ++k) {
                const typename V::Bytes chunk = V::load(in + i + k * V::kWidth);
                const typename V::Bytes next = V::load(in + i + k * V::kWidth + 1);
                // A pair is a lane of -1: taken away, it adds one.
                tallies = V::minus(tallies, V::both(V::equal(chunk, cr), V::equal(next, lf)));
            }
        }
        pairs += V::sumOfBytes(tallies);
    }
    return {i, pairs};
}

}  // namespace
