/*
 * Checks which set of counting routines runs and how much of a text each set takes. The kernel
 * comes from LETTERFREQ_KERNEL or, without it, is the best one for the processor, and that one
 * choice must show in activeKernel, in kernelRefusal and in the entries of countKernels. The rules
 * of the choice are tested apart through chooseKernel, which gets the name and the best kernel as
 * arguments, so its refusals can be checked on any processor.
 */
#include "kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "count_kernels.h"
#include "simd.h"

namespace {

// The kernel that LETTERFREQ_KERNEL names, read here apart from the code
// under test (CI runs these tests once per kernel: see tests/CMakeLists.txt).
Kernel namedInTheEnvironment() {
    // Unset and empty both leave the choice to the processor.
    const char* forced = std::getenv("LETTERFREQ_KERNEL");
    if (forced == nullptr || *forced == '\0') {
        return bestKernel();
    }
    const std::map<std::string_view, Kernel> names = {{"scalar", Kernel::scalar},
                                                      {"sse2", Kernel::sse2},
                                                      {"avx2", Kernel::avx2},
                                                      {"avx512", Kernel::avx512}};
    // at throws on a name outside the map, so a misspelt variable fails the test instead of
    // passing as the best kernel.
    return names.at(forced);
}

// Compares the entries themselves, not what they count: other routines with equal results do not
// pass. An entry added to CountKernels is checked only once it has a line here.
void expectSameEntries(const CountKernels& run, const CountKernels& expected) {
    EXPECT_EQ(run.utf8Chunks, expected.utf8Chunks);
    EXPECT_EQ(run.utf8Pairs, expected.utf8Pairs);
    EXPECT_EQ(run.bytePairs, expected.bytePairs);
    EXPECT_EQ(run.adjacentPairs, expected.adjacentPairs);
}

TEST(Kernel, TheOneTheEnvironmentNamesRuns) {
    const Kernel named = namedInTheEnvironment();
    EXPECT_EQ(activeKernel(), named);
    EXPECT_TRUE(kernelRefusal().empty());
    expectSameEntries(countKernels(), countKernelsOf(named));
}

// The program reads CPUID itself; the compiler's runtime reads it apart.
TEST(Kernel, TheProcessorsFeaturesAreTheCompilersToo) {
#ifdef LETTERFREQ_HAVE_AVX2
    EXPECT_EQ(processorRunsAvx2(), __builtin_cpu_supports("avx2") != 0);
    // All six features must be there together: a processor with avx512f and avx512bw but no gfni
    // is expected to give false.
    const bool avx512 =
        __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
        __builtin_cpu_supports("avx512vbmi") != 0 && __builtin_cpu_supports("avx512vbmi2") != 0 &&
        __builtin_cpu_supports("gfni") != 0 && __builtin_cpu_supports("avx512vpopcntdq") != 0;
    EXPECT_EQ(processorRunsAvx512(), avx512);
#else
    // In a build without the AVX2 code both answers are no, whatever the processor has.
    EXPECT_FALSE(processorRunsAvx2());
    EXPECT_FALSE(processorRunsAvx512());
#endif
}

// Of Russian UTF-8, the scalar kernel's entries take nothing (the counters'
// references count it all) but its plain count of UTF-8 in pairs, which
// takes it all; the vector kernels' take nearly all.
TEST(Kernel, OnlyTheFastKernelsTakeText) {
    std::string text;
    // Whole phrases of 19 bytes are added, so the text ends at 216 of them, 4104 bytes, and never
    // inside a character.
    while (text.size() < 4096) {
        text += "\xD1\x91\xD0\xB6 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82. ";
    }
    std::vector<char> codes(text.size() / 2 + 16);
    // One counter for each value of two bytes. The counts pile up over the calls and are not
    // looked at; the checks are on the lengths returned.
    std::vector<std::uint32_t> pairs(std::size_t{1} << 16);
    for (const Kernel kernel : runnableKernels()) {
        const CountKernels& kernels = countKernelsOf(kernel);
        unsigned char previous = 0;
        const std::size_t checked =
            kernels.utf8Chunks(text.data(), text.size(), codes.data()).checked;
        const std::size_t inPairs =
            kernels.utf8Pairs(text.data(), text.size(), pairs.data()).checked;
        const std::size_t bytePairs = kernels.bytePairs(text.data(), text.size(), pairs.data());
        const std::size_t adjacentPairs =
            kernels.adjacentPairs(text.data(), text.size(), pairs.data(), previous);
        if (kernel == Kernel::scalar) {
            // The lengths are unsigned, so a sum of 0 means that each of the three is 0.
            EXPECT_EQ(checked + bytePairs + adjacentPairs, 0u);
            EXPECT_EQ(inPairs, text.size());
        } else {
            // A vector kernel may leave a few bytes untaken: of the 4104, up to 64 in the two
            // UTF-8 entries, 16 in bytePairs and 8 in adjacentPairs.
            EXPECT_GE(checked, text.size() - 64) << static_cast<int>(kernel);
            EXPECT_GE(inPairs, text.size() - 64) << static_cast<int>(kernel);
            EXPECT_GE(bytePairs, text.size() - 16) << static_cast<int>(kernel);
            EXPECT_GE(adjacentPairs, text.size() - 8) << static_cast<int>(kernel);
        }
    }
}

TEST(Kernel, ChoiceRefusesWhatCannotRun) {
    struct Case {
        const char* forced;
        Kernel best;
        // Either the kernel chosen or the full text of the refusal. Variants are equal only when
        // they hold the same alternative, so a message cannot pass for a kernel.
        std::variant<Kernel, std::string> expected;
    };
    // A name at or below the best is accepted, so avx2 is kept where avx512 could run. A known
    // name above the best and an unknown name are refused with different messages, and names are
    // matched by case, so AVX2 is unknown.
    const std::vector<Case> cases = {
        {nullptr, Kernel::avx2, Kernel::avx2},
        {"", Kernel::sse2, Kernel::sse2},
        {"scalar", Kernel::avx2, Kernel::scalar},
        {"sse2", Kernel::avx2, Kernel::sse2},
        {"avx2", Kernel::avx2, Kernel::avx2},
        {"avx2", Kernel::avx512, Kernel::avx2},
        {"avx512", Kernel::avx512, Kernel::avx512},
        {"avx512", Kernel::avx2, "LETTERFREQ_KERNEL: 'avx512' cannot run on this processor"},
        {"avx2", Kernel::sse2, "LETTERFREQ_KERNEL: 'avx2' cannot run on this processor"},
        {"sse2", Kernel::scalar, "LETTERFREQ_KERNEL: 'sse2' cannot run on this processor"},
        {"bogus", Kernel::avx2,
         "LETTERFREQ_KERNEL: unknown kernel 'bogus' (valid: scalar, sse2, avx2, avx512)"},
        {"AVX2", Kernel::avx2,
         "LETTERFREQ_KERNEL: unknown kernel 'AVX2' (valid: scalar, sse2, avx2, avx512)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseKernel(c.forced, c.best), c.expected) << (c.forced ? c.forced : "unset");
    }
#if defined(__x86_64__) || defined(_M_X64)
    // The comparison goes by the values of the enumerators, so scalar must stay below sse2.
    EXPECT_GE(bestKernel(), Kernel::sse2);  // every x86-64 has SSE2
#endif
}

}  // namespace
