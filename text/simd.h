// The vector instructions that a build may use, and the compiler and
// processor switches behind them, in one place: SSE2 where the target has it
// (every x86-64, and WebAssembly SIMD through emscripten's SSE2 headers),
// AVX2 and AVX-512 in functions marked LETTERFREQ_AVX2 and LETTERFREQ_AVX512
// on x86 with GCC or Clang, run only where the processor has them (see
// kernel.h).
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LETTERFREQ_HAVE_SSE2 1
#endif

// Functions of AVX2 code in a build for plain x86-64: the compiler may use
// AVX2 inside them, and they are called only where the processor has it.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define LETTERFREQ_HAVE_AVX2 1
#define LETTERFREQ_AVX2 __attribute__((target("avx2")))
// AVX-512 with its byte instructions: BW for masks of bytes, VBMI for
// permutes of bytes across the vector, VBMI2 for packing them, GFNI for
// the bit transpose of each eight bytes, VPOPCNTDQ for counting bits.
#define LETTERFREQ_HAVE_AVX512 1
#define LETTERFREQ_AVX512 \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,gfni,avx512vpopcntdq,popcnt")))
#endif

inline bool buildHasSse2() {
#ifdef LETTERFREQ_HAVE_SSE2
    return true;
#else
    return false;
#endif
}

// Whether the processor and the system run the AVX2 and the AVX-512
// functions (see simd.cpp); false where the build has none.
bool processorRunsAvx2();
bool processorRunsAvx512();
