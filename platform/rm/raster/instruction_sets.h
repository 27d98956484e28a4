#pragma once
// The instruction sets the rasterizer is built for, in one place. SSE2 is always there on x86-64
// and needs nothing. Beside it, the wide paths for AVX2 and AVX-512 are built wherever the
// compiler can target them (GCC or clang on x86-64: ZTARN_RASTER_WIDE), whatever the flags of
// the whole build, and chosen at run time by simdLevel(), so that no such instruction runs on a
// processor without it.
//
// Every function that holds wide instructions says so with ZTARN_AVX2 or ZTARN_AVX512, the
// operations of each width included (pixel_lanes.h, vertex_lanes.h): clang inlines an intrinsic
// only into a function built for its instruction set, and GCC inlines a function only into one
// built for a superset of its instructions.
#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZTARN_RASTER_WIDE 1
#endif

// The instruction sets of the two wide paths. AVX-512 is the four parts of it that simdLevel()
// requires for SimdLevel::Avx512 (foundation, 256 and 128-bit lengths, bytes and words,
// doublewords and quadwords), with AVX2.
#define ZTARN_AVX2_SETS "avx2"
#define ZTARN_AVX512_SETS "avx2,avx512f,avx512vl,avx512bw,avx512dq"

// A function using them.
#define ZTARN_AVX2 __attribute__((target(ZTARN_AVX2_SETS)))
#define ZTARN_AVX512 __attribute__((target(ZTARN_AVX512_SETS)))

// A region of code whose every function is built for them (templates and the lane operations of
// pixel_lanes.h and vertex_lanes.h), between ..._BEGIN and ..._END.
#define ZTARN_PRAGMA_TEXT(x) _Pragma(#x)
#define ZTARN_PRAGMA(x) ZTARN_PRAGMA_TEXT(x)
#if defined(__clang__)
#define ZTARN_SETS_BEGIN(sets) ZTARN_PRAGMA(clang attribute push(__attribute__((target(sets))), apply_to = function))
#define ZTARN_SETS_END _Pragma("clang attribute pop")
#else
#define ZTARN_SETS_BEGIN(sets) _Pragma("GCC push_options") ZTARN_PRAGMA(GCC target(sets))
#define ZTARN_SETS_END _Pragma("GCC pop_options")
#endif
#define ZTARN_AVX2_BEGIN ZTARN_SETS_BEGIN(ZTARN_AVX2_SETS)
#define ZTARN_AVX2_END ZTARN_SETS_END
#define ZTARN_AVX512_BEGIN ZTARN_SETS_BEGIN(ZTARN_AVX512_SETS)
#define ZTARN_AVX512_END ZTARN_SETS_END

// Around the wide code: the compilers' own AVX-512 headers start some values from deliberately
// undefined lanes, which they then warn about, and GCC warns that vector arguments and returns of
// helpers only wide code calls would pass differently without the wide instructions.
#if defined(__clang__)
#define ZTARN_WIDE_WARNINGS_OFF _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wuninitialized\"")
#define ZTARN_WIDE_WARNINGS_ON _Pragma("clang diagnostic pop")
#else
#define ZTARN_WIDE_WARNINGS_OFF                                                                              \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wuninitialized\"")                     \
      _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"") _Pragma("GCC diagnostic ignored \"-Wpsabi\"")
#define ZTARN_WIDE_WARNINGS_ON _Pragma("GCC diagnostic pop")
#endif
