// The processor's features, read once with CPUID where the build has
// vector functions to choose between. Not with __builtin_cpu_supports: it
// links a constructor of the compiler's runtime that reads every leaf at
// the start of every run, --version's too, and a CPUID in this virtual
// machine costs about 6.5 us (0.13 to 0.28 ms a run; bench/README.md,
// "The processor's features, read when a kernel is chosen").
#include "simd.h"

#ifdef LETTERFREQ_HAVE_AVX2
#include <cpuid.h>

#include <cstdint>

namespace {

struct Features {
    bool avx2 = false;
    bool avx512 = false;
};

// The registers' state that the system saves for a process (XCR0): the
// vectors are usable only where it keeps them across a switch of tasks.
__attribute__((target("xsave"))) std::uint64_t savedState() {
    return _xgetbv(0);
}

bool bit(unsigned word, int n) {
    return ((word >> n) & 1U) != 0;
}

Features readFeatures() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    if (eax < 7) {
        return {};
    }
    __cpuid(1, eax, ebx, ecx, edx);
    if (!bit(ecx, 27)) {  // OSXSAVE: no XCR0 to read, no AVX state saved
        return {};
    }
    const std::uint64_t state = savedState();
    const bool avxState = (state & 0x6) == 0x6;                   // SSE and AVX registers
    const bool avx512State = avxState && (state & 0xE0) == 0xE0;  // the masks and ZMM
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    Features features;
    features.avx2 = avxState && bit(ebx, 5);
    // F and BW (EBX 16, 30); VBMI, VBMI2, GFNI and VPOPCNTDQ (ECX 1, 6, 8, 14).
    features.avx512 = avx512State && bit(ebx, 16) && bit(ebx, 30) && bit(ecx, 1) && bit(ecx, 6) &&
                      bit(ecx, 8) && bit(ecx, 14);
    return features;
}

const Features& features() {
    static const Features read = readFeatures();
    return read;
}

}  // namespace

bool processorRunsAvx2() {
    return features().avx2;
}

bool processorRunsAvx512() {
    return features().avx512;
}
#else
bool processorRunsAvx2() {
    return false;
}

bool processorRunsAvx512() {
    return false;
}
#endif
