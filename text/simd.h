// The vector instructions that a build may use, in one place: SSE2 where
// the target has it (every x86-64, and WebAssembly SIMD through
// emscripten's SSE2 headers), AVX2 in functions marked LETTERFREQ_AVX2 on
// x86 with GCC or Clang, run only where activeKernel() says so.
#pragma once

#include "kernel.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LETTERFREQ_HAVE_SSE2 1
#endif
#ifdef LETTERFREQ_HAVE_AVX2
#include <immintrin.h>
#endif
