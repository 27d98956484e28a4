// The vertex stage eight vertices at a time, for processors with AVX2 only. What this file
// defines is built for AVX2; the headers it shares with the rest of the library are included
// first, built as they are everywhere else, so that no copy of a shared inline function that the
// linker may keep holds AVX2 instructions. The lane code of vertex_lanes.h has internal linkage.
#include "platform/rm/raster/instruction_sets.h"
#include "platform/rm/raster/triangle_setup.h"
#include "platform/rm/raster/vertex_shading.h"

#if defined(ZTARN_RASTER_WIDE)
ZTARN_AVX2_BEGIN
#include "platform/rm/raster/vertex_lanes.h"

namespace rm::raster {

namespace {

struct Avx2Ops {
  using F = __m256;
  using I = __m256i;
  static constexpr int kLanes = 8;
  static F set1(float v) { return _mm256_set1_ps(v); }
  static F zero() { return _mm256_setzero_ps(); }
  static F add(F a, F b) { return _mm256_add_ps(a, b); }
  static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F div(F a, F b) { return _mm256_div_ps(a, b); }
  static F sqrt(F a) { return _mm256_sqrt_ps(a); }
  static F and_(F a, F b) { return _mm256_and_ps(a, b); }
  static F or_(F a, F b) { return _mm256_or_ps(a, b); }
  static F andnot(F a, F b) { return _mm256_andnot_ps(a, b); }
  // The predicates of the SSE comparisons, NaN included.
  static F cmpneq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ); }
  static F cmpgt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
  static F cmpnle(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NLE_US); }
  static F cmpnge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NGE_US); }
  static F cmple(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OS); }
  static F cmplt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OS); }
  static I bits(F a) { return _mm256_castps_si256(a); }
  static I iset1(int32_t v) { return _mm256_set1_epi32(v); }
  static I iand(I a, I b) { return _mm256_and_si256(a, b); }
  static I ior(I a, I b) { return _mm256_or_si256(a, b); }
  static I iandnot(I a, I b) { return _mm256_andnot_si256(a, b); }
  static I ixor(I a, I b) { return _mm256_xor_si256(a, b); }
  static I isub(I a, I b) { return _mm256_sub_epi32(a, b); }
  static I icmpeq(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
  static I roundHalfUpOfMagnitude(F v) {
    const __m256d half = _mm256_set1_pd(0.5), sign = _mm256_set1_pd(-0.0);
    const __m256d low = _mm256_add_pd(_mm256_andnot_pd(sign, _mm256_cvtps_pd(_mm256_castps256_ps128(v))), half);
    const __m256d high = _mm256_add_pd(_mm256_andnot_pd(sign, _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))), half);
    return _mm256_set_m128i(_mm256_cvttpd_epi32(high), _mm256_cvttpd_epi32(low));
  }
  static void store(float* to, F v) { _mm256_store_ps(to, v); }
  static void istore(int32_t* to, I v) { _mm256_store_si256(reinterpret_cast<I*>(to), v); }
  static F floats(I a) { return _mm256_castsi256_ps(a); }
  // Lane i of each of the eight vectors, as eight values in a row at to + i * stride bytes: an
  // 8x8 transpose, so that eight vertices take eight stores instead of sixty-four.
  static void storeTransposed(const F (&v)[8], char* to, std::size_t stride) {
    const F t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const F t2 = _mm256_unpacklo_ps(v[2], v[3]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
    const F t4 = _mm256_unpacklo_ps(v[4], v[5]), t5 = _mm256_unpackhi_ps(v[4], v[5]);
    const F t6 = _mm256_unpacklo_ps(v[6], v[7]), t7 = _mm256_unpackhi_ps(v[6], v[7]);
    // s[k]: lane k (low half) and lane k + 4 (high half) of v[0] to v[3]; s[k + 4] of v[4] to v[7].
    const F s[8] = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
                    _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2)),
                    _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2)),
                    _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2))};
    for (int k = 0; k < 4; ++k) {
      _mm256_storeu_ps(reinterpret_cast<float*>(to + k * stride), _mm256_permute2f128_ps(s[k], s[k + 4], 0x20));
      _mm256_storeu_ps(reinterpret_cast<float*>(to + (k + 4) * stride), _mm256_permute2f128_ps(s[k], s[k + 4], 0x31));
    }
  }
  // Vertices 0 to 3 in the low lanes, 4 to 7 in the high ones.
  static void load(const Vertex* in, F& px, F& py, F& pz, F& nx, F& ny, F& nz, F& r, F& g, F& b) {
    SseOps::F low[9], high[9];
    SseOps::load(in, low[0], low[1], low[2], low[3], low[4], low[5], low[6], low[7], low[8]);
    SseOps::load(in + 4, high[0], high[1], high[2], high[3], high[4], high[5], high[6], high[7], high[8]);
    F* to[9] = {&px, &py, &pz, &nx, &ny, &nz, &r, &g, &b};
    for (int k = 0; k < 9; ++k) *to[k] = _mm256_set_m128(high[k], low[k]);
  }
};

}  // namespace

uint32_t shadeEightAtATime(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, BandVertex* out,
                           uint8_t* codes) {
  uint32_t i = first;
  for (; i + 8 <= last; i += 8) shadeLanes<Avx2Ops>(in + i, s, out + i, codes + i);
  return i;
}

}  // namespace rm::raster
ZTARN_AVX2_END
#endif
