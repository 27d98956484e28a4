#pragma once
// The pixel arithmetic of the fill stages several pixels at a time: one small set of lane
// operations per width (four lanes with SSE2, eight with AVX2, sixteen with AVX-512), and the
// colour steps (clamp, shade, round, pack) and the plane evaluation written once over them
// (pixel_steps.inc), so that every width gives the same bits because it runs the same code.
// Each width's steps are in a namespace of their own: sse, avx2 and avx512.
//
// Everything here has internal linkage: the wide code must never stand in for a copy that the
// linker keeps for processors without it.
#include <algorithm>
#include <cstdint>

#include "platform/rm/raster/instruction_sets.h"
#include "platform/rm/raster/shade_table.h"
#include "platform/rm/raster/triangle_setup.h"

namespace rm::raster {

// How a span filler tests depth: not at all, less-or-equal with writes (the common case), or
// by the options in full.
enum class DepthMode { Off, LessEqualWrite, General };

namespace {

#if defined(__SSE2__)
struct SsePixels {
  using F = __m128;
  using I = __m128i;
  static constexpr int kLanes = 4;
  static constexpr int kAll = 0xF;  // movemask of every lane
  static F set1(float v) { return _mm_set1_ps(v); }
  static F zero() { return _mm_setzero_ps(); }
  static F lanes() { return _mm_setr_ps(0, 1, 2, 3); }
  static I ilanes() { return _mm_setr_epi32(0, 1, 2, 3); }
  static F add(F a, F b) { return _mm_add_ps(a, b); }
  static F sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F min(F a, F b) { return _mm_min_ps(a, b); }
  static F max(F a, F b) { return _mm_max_ps(a, b); }
  static I toInt(F a) { return _mm_cvttps_epi32(a); }  // truncated
  static F toFloat(I a) { return _mm_cvtepi32_ps(a); }
  static I iset1(int v) { return _mm_set1_epi32(v); }
  static I iadd(I a, I b) { return _mm_add_epi32(a, b); }
  static I ior(I a, I b) { return _mm_or_si128(a, b); }
  static I iand(I a, I b) { return _mm_and_si128(a, b); }
  template <int N>
  static I shiftLeft(I a) { return _mm_slli_epi32(a, N); }
  static I icmpgt(I a, I b) { return _mm_cmpgt_epi32(a, b); }
  static F cmple(F a, F b) { return _mm_cmple_ps(a, b); }
  static F both(F a, F b) { return _mm_and_ps(a, b); }
  static F mask(I a) { return _mm_castsi128_ps(a); }
  static int movemask(F a) { return _mm_movemask_ps(a); }
  static F select(F keep, F yes, F no) { return _mm_or_ps(_mm_and_ps(keep, yes), _mm_andnot_ps(keep, no)); }
  static I iselect(F keep, I yes, I no) {
    const I k = _mm_castps_si128(keep);
    return _mm_or_si128(_mm_and_si128(k, yes), _mm_andnot_si128(k, no));
  }
  static F load(const float* from) { return _mm_loadu_ps(from); }
  static void store(float* to, F v) { _mm_storeu_ps(to, v); }
  static I iload(const uint32_t* from) { return _mm_loadu_si128(reinterpret_cast<const I*>(from)); }
  static void istore(uint32_t* to, I v) { _mm_storeu_si128(reinterpret_cast<I*>(to), v); }
};

namespace sse {
using O = SsePixels;
#include "platform/rm/raster/pixel_steps.inc"
}  // namespace sse
#endif

#if defined(ZTARN_RASTER_WIDE)
ZTARN_AVX2_BEGIN
struct Avx2Pixels {
  using F = __m256;
  using I = __m256i;
  static constexpr int kLanes = 8;
  static constexpr int kAll = 0xFF;
  static F set1(float v) { return _mm256_set1_ps(v); }
  static F zero() { return _mm256_setzero_ps(); }
  static F lanes() { return _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7); }
  static I ilanes() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  static F add(F a, F b) { return _mm256_add_ps(a, b); }
  static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F min(F a, F b) { return _mm256_min_ps(a, b); }
  static F max(F a, F b) { return _mm256_max_ps(a, b); }
  static I toInt(F a) { return _mm256_cvttps_epi32(a); }
  static F toFloat(I a) { return _mm256_cvtepi32_ps(a); }
  static I iset1(int v) { return _mm256_set1_epi32(v); }
  static I iadd(I a, I b) { return _mm256_add_epi32(a, b); }
  static I ior(I a, I b) { return _mm256_or_si256(a, b); }
  static I iand(I a, I b) { return _mm256_and_si256(a, b); }
  template <int N>
  static I shiftLeft(I a) { return _mm256_slli_epi32(a, N); }
  static I icmpgt(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
  static F cmple(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static F both(F a, F b) { return _mm256_and_ps(a, b); }
  static F mask(I a) { return _mm256_castsi256_ps(a); }
  static int movemask(F a) { return _mm256_movemask_ps(a); }
  static F select(F keep, F yes, F no) { return _mm256_blendv_ps(no, yes, keep); }
  static I iselect(F keep, I yes, I no) { return _mm256_blendv_epi8(no, yes, _mm256_castps_si256(keep)); }
  static F load(const float* from) { return _mm256_loadu_ps(from); }
  static void store(float* to, F v) { _mm256_storeu_ps(to, v); }
  static I iload(const uint32_t* from) { return _mm256_loadu_si256(reinterpret_cast<const I*>(from)); }
  static void istore(uint32_t* to, I v) { _mm256_storeu_si256(reinterpret_cast<I*>(to), v); }
};

namespace avx2 {
using O = Avx2Pixels;
#include "platform/rm/raster/pixel_steps.inc"
}  // namespace avx2
ZTARN_AVX2_END

ZTARN_WIDE_WARNINGS_OFF
ZTARN_AVX512_BEGIN
// AVX-512 writes through masks of lanes (__mmask16) instead of selecting lanes.
struct Avx512Pixels {
  using F = __m512;
  using I = __m512i;
  static constexpr int kLanes = 16;
  static F set1(float v) { return _mm512_set1_ps(v); }
  static F zero() { return _mm512_setzero_ps(); }
  static F lanes() { return _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
  static I ilanes() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
  static F add(F a, F b) { return _mm512_add_ps(a, b); }
  static F sub(F a, F b) { return _mm512_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm512_mul_ps(a, b); }
  static F min(F a, F b) { return _mm512_min_ps(a, b); }
  static F max(F a, F b) { return _mm512_max_ps(a, b); }
  static I toInt(F a) { return _mm512_cvttps_epi32(a); }
  static F toFloat(I a) { return _mm512_cvtepi32_ps(a); }
  static I iset1(int v) { return _mm512_set1_epi32(v); }
  static I iadd(I a, I b) { return _mm512_add_epi32(a, b); }
  static I ior(I a, I b) { return _mm512_or_si512(a, b); }
  template <int N>
  static I shiftLeft(I a) { return _mm512_slli_epi32(a, N); }
};

namespace avx512 {
using O = Avx512Pixels;
#include "platform/rm/raster/pixel_steps.inc"
}  // namespace avx512
ZTARN_AVX512_END
ZTARN_WIDE_WARNINGS_ON
#endif

}  // namespace
}  // namespace rm::raster
