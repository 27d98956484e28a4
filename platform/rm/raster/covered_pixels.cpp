#include "platform/rm/raster/covered_pixels.h"

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/instruction_sets.h"
#include "platform/rm/raster/pixel_lanes.h"
#include "platform/rm/raster/triangle_setup.h"

namespace rm::raster {

// Every box that fillsPixelByPixel fits.
static_assert(kPixelByPixelSide <= kMaxCoveredSide);

namespace {

bool coverBoxOneByOne(const BoxEdges& edges, int width, int height, uint32_t* rows) {
  int32_t row[3] = {edges.at[0], edges.at[1], edges.at[2]};
  uint32_t any = 0;
  for (int r = 0; r < height; ++r) {
    int32_t e[3] = {row[0], row[1], row[2]};
    uint32_t bits = 0;
    for (int i = 0; i < width; ++i) {
      if ((e[0] | e[1] | e[2]) >= 0) bits |= 1u << i;
      for (int k = 0; k < 3; ++k) e[k] += edges.across[k];
    }
    rows[r] = bits;
    any |= bits;
    for (int k = 0; k < 3; ++k) row[k] += edges.down[k];
  }
  return any != 0;
}

// A pixel of a pixel-by-pixel fill is worked out by this arithmetic, in this order; the AVX2
// steps below repeat it lane by lane (pixel_lanes.h), so that both give the same bits.
uint32_t drawCoveredOneByOne(const uint32_t* rows, int left, int top, int height, const RenderTarget& target,
                             bool depth, const ColorPlanes& p, const ShadeTable* shades) {
  uint32_t wroteRows = 0;
  for (int r = 0; r < height; ++r) {
    uint32_t bits = rows[r];
    if (!bits) continue;
    const int y = top + r;
    uint32_t* crow = target.color + static_cast<size_t>(y) * target.stride;
    float* zrow = depth ? target.depth + static_cast<size_t>(y) * target.stride : nullptr;
    const float fy = static_cast<float>(y) + 0.5f - p.y0;
    for (; bits; bits &= bits - 1) {
      const int x = firstPixel(bits, left);
      const float fx = static_cast<float>(x) + 0.5f - p.x0;
      const float z = p.z + p.zdx * fx + p.zdy * fy;
      if (zrow) {
        if (!(z <= zrow[x])) continue;
        zrow[x] = z;
      }
      wroteRows |= 1u << r;
      float rgb[3];
      for (int k = 0; k < 3; ++k) rgb[k] = p.color[k] + p.colorDx[k] * fx + p.colorDy[k] * fy;
      crow[x] = colorPixel(rgb[0], rgb[1], rgb[2], x, y, shades);
    }
  }
  return wroteRows;
}

#if defined(ZTARN_RASTER_WIDE)
ZTARN_WIDE_WARNINGS_OFF

ZTARN_AVX2 bool coverBoxAvx2(const BoxEdges& edges, int width, int height, uint32_t* rows) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i across[3];
  for (int k = 0; k < 3; ++k) across[k] = _mm256_mullo_epi32(_mm256_set1_epi32(edges.across[k]), lanes);
  const uint32_t inside = pixelRun(0, width);
  int32_t row[3] = {edges.at[0], edges.at[1], edges.at[2]};
  uint32_t any = 0;
  for (int r = 0; r < height; ++r) {
    uint32_t outside = 0;  // pixels some edge leaves out: the sign bits
    for (int c = 0; c < width; c += 8) {
      __m256i e = _mm256_setzero_si256();
      for (int k = 0; k < 3; ++k)
        e = _mm256_or_si256(e, _mm256_add_epi32(_mm256_set1_epi32(row[k] + c * edges.across[k]), across[k]));
      outside |= static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(e))) << c;
    }
    rows[r] = ~outside & inside;
    any |= rows[r];
    for (int k = 0; k < 3; ++k) row[k] += edges.down[k];
  }
  return any != 0;
}

// coverBoxAvx2 for a box at most eight pixels wide, two rows at a time in sixteen lanes: lanes 0
// to 7 are pixels 0 to 7 of row r, lanes 8 to 15 those of row r + 1.
ZTARN_AVX512 bool coverRowPairsAvx512(const BoxEdges& edges, int width, int height, uint32_t* rows) {
  const __m512i across = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
  const __m512i down = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
  __m512i step[3];
  for (int k = 0; k < 3; ++k)
    step[k] = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_set1_epi32(edges.across[k]), across),
                               _mm512_mullo_epi32(_mm512_set1_epi32(edges.down[k]), down));
  const uint32_t inside = pixelRun(0, width);
  int32_t row[3] = {edges.at[0], edges.at[1], edges.at[2]};
  uint32_t any = 0;
  for (int r = 0; r < height; r += 2) {
    __m512i e = _mm512_setzero_si512();
    for (int k = 0; k < 3; ++k) e = _mm512_or_si512(e, _mm512_add_epi32(_mm512_set1_epi32(row[k]), step[k]));
    const uint32_t covered = ~static_cast<uint32_t>(_mm512_movepi32_mask(e));  // sign bits: some edge leaves it out
    rows[r] = covered & inside;
    any |= rows[r];
    if (r + 1 < height) {
      rows[r + 1] = covered >> 8 & inside;
      any |= rows[r + 1];
    }
    for (int k = 0; k < 3; ++k) row[k] += 2 * edges.down[k];
  }
  return any != 0;
}
// The arithmetic of drawCoveredOneByOne for eight pixels of a row at once, lane by lane in the
// same order, so that both give the same bits.
struct EightPixels {
  __m256 z, zdx, zdy, c[3], cdx[3], cdy[3];
  float x0;
  const ShadeTable* shades;
  avx2::ShadeLanes shadeLanes;

  ZTARN_AVX2 EightPixels(const ColorPlanes& p, const ShadeTable* s)
      : z(_mm256_set1_ps(p.z)), zdx(_mm256_set1_ps(p.zdx)), zdy(_mm256_set1_ps(p.zdy)), x0(p.x0), shades(s),
        shadeLanes(s ? avx2::ShadeLanes(*s) : avx2::ShadeLanes()) {
    for (int k = 0; k < 3; ++k) {
      c[k] = _mm256_set1_ps(p.color[k]);
      cdx[k] = _mm256_set1_ps(p.colorDx[k]);
      cdy[k] = _mm256_set1_ps(p.colorDy[k]);
    }
  }
  // fy of row y, as the pixel-by-pixel fill works it out.
  static float rowOffset(const ColorPlanes& p, int y) { return static_cast<float>(y) + 0.5f - p.y0; }
  // fx of the pixels x to x + 7.
  ZTARN_AVX2 __m256 offsets(int x) const {
    return avx2::centresFrom(_mm256_add_epi32(_mm256_set1_epi32(x), Avx2Pixels::ilanes()), x0);
  }
  ZTARN_AVX2 __m256 depths(__m256 fx, __m256 fy) const { return avx2::planeAt(z, zdx, zdy, fx, fy); }
  // The pixels' colours, opaque.
  ZTARN_AVX2 __m256i colors(__m256 fx, __m256 fy, int x, int y) const {
    const __m256 threshold = shades ? _mm256_loadu_ps(shades->thresholdsFrom(x, y)) : _mm256_setzero_ps();
    return avx2::pixelsOf(avx2::planeAt(c[0], cdx[0], cdy[0], fx, fy), avx2::planeAt(c[1], cdx[1], cdy[1], fx, fy),
                          avx2::planeAt(c[2], cdx[2], cdy[2], fx, fy), shadeLanes, threshold, shades != nullptr);
  }
};

// The groups of eight pixels of a box's rows that hold a covered pixel, row by row: the group's
// row within the box, its first pixel (x, y), its bits and where its pixels are in the target
// (depth: null without a depth test).
class CoveredGroups {
 public:
  CoveredGroups(const uint32_t* rows, int left, int top, int height, const RenderTarget& target, bool depthTest)
      : rows_(rows), left_(left), top_(top), height_(height), target_(target), depthTest_(depthTest) {}
  bool next() {
    while (row < height_) {
      const uint32_t rest = i_ < 32 ? rows_[row] >> i_ : 0;
      if (!rest) {
        ++row;
        i_ = 0;
        continue;
      }
      bits = rest & 0xFFu;
      x = left_ + i_;
      i_ += 8;
      if (!bits) continue;
      y = top_ + row;
      const size_t at = static_cast<size_t>(y) * target_.stride + static_cast<size_t>(x);
      color = target_.color + at;
      depth = depthTest_ ? target_.depth + at : nullptr;
      return true;
    }
    return false;
  }

  int row = 0, x = 0, y = 0;
  uint32_t bits = 0;
  uint32_t* color = nullptr;
  float* depth = nullptr;

 private:
  const uint32_t* rows_;
  int left_, top_, height_;
  const RenderTarget& target_;
  bool depthTest_;
  int i_ = 0;
};

// drawCoveredOneByOne eight pixels of a row at a time, read and written through masks so that
// no other pixel is touched.
ZTARN_AVX2 uint32_t drawCoveredAvx2(const uint32_t* rows, int left, int top, int height, const RenderTarget& target,
                                    bool depth, const ColorPlanes& p, const ShadeTable* shades) {
  const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const EightPixels eight(p, shades);
  uint32_t wroteRows = 0;
  for (CoveredGroups g(rows, left, top, height, target, depth); g.next();) {
    __m256i pass = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(g.bits)), bit), bit);
    const __m256 fx = eight.offsets(g.x), fy = _mm256_set1_ps(EightPixels::rowOffset(p, g.y));
    if (g.depth) {
      const __m256 zs = eight.depths(fx, fy);
      pass = _mm256_and_si256(pass, _mm256_castps_si256(_mm256_cmp_ps(zs, _mm256_maskload_ps(g.depth, pass), _CMP_LE_OQ)));
      if (_mm256_testz_si256(pass, pass)) continue;
      _mm256_maskstore_ps(g.depth, pass, zs);
    }
    wroteRows |= 1u << g.row;
    _mm256_maskstore_epi32(reinterpret_cast<int*>(g.color), pass, eight.colors(fx, fy, g.x, g.y));
  }
  return wroteRows;
}

// The same with AVX-512's masked loads and stores on the same eight lanes: on processors that
// have them they cost what plain ones do, where AVX2's masked stores are several times dearer.
// (Eight lanes rather than sixteen: the boxes are mostly a few pixels wide.)
ZTARN_AVX512 uint32_t drawCoveredAvx512(const uint32_t* rows, int left, int top, int height, const RenderTarget& target,
                                        bool depth, const ColorPlanes& p, const ShadeTable* shades) {
  const EightPixels eight(p, shades);
  uint32_t wroteRows = 0;
  for (CoveredGroups g(rows, left, top, height, target, depth); g.next();) {
    __mmask8 pass = static_cast<__mmask8>(g.bits);
    const __m256 fx = eight.offsets(g.x), fy = _mm256_set1_ps(EightPixels::rowOffset(p, g.y));
    if (g.depth) {
      const __m256 zs = eight.depths(fx, fy);
      pass = _mm256_mask_cmp_ps_mask(pass, zs, _mm256_maskz_loadu_ps(pass, g.depth), _CMP_LE_OQ);
      if (!pass) continue;
      _mm256_mask_storeu_ps(g.depth, pass, zs);
    }
    wroteRows |= 1u << g.row;
    _mm256_mask_storeu_epi32(g.color, pass, eight.colors(fx, fy, g.x, g.y));
  }
  return wroteRows;
}

// A box whose covered pixels all lie in its first eight columns, two rows at a time in sixteen
// lanes: lanes 0 to 7 are pixels 0 to 7 of row r, lanes 8 to 15 those of row r + 1. The
// arithmetic of drawCoveredOneByOne, lane by lane.
ZTARN_AVX512 uint32_t drawRowPairsAvx512(const uint32_t* rows, int left, int top, int height, const RenderTarget& target,
                                         bool depth, const ColorPlanes& p, const ShadeTable* shades) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
  const __m512i secondRow = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
  const __m512 fx = avx512::centresFrom(_mm512_add_epi32(_mm512_set1_epi32(left), lane), p.x0);
  const __m512 z = _mm512_set1_ps(p.z), zdx = _mm512_set1_ps(p.zdx), zdy = _mm512_set1_ps(p.zdy);
  const avx512::ShadeLanes shadeLanes = shades ? avx512::ShadeLanes(*shades) : avx512::ShadeLanes();
  uint32_t wroteRows = 0;
  for (int r = 0; r < height; r += 2) {
    const uint32_t lower = r + 1 < height ? rows[r + 1] : 0;
    __mmask16 pass = static_cast<__mmask16>((rows[r] & 0xFFu) | (lower & 0xFFu) << 8);
    if (!pass) continue;
    const int y = top + r;
    const __m512 fy = avx512::centresFrom(_mm512_add_epi32(_mm512_set1_epi32(y), secondRow), p.y0);
    // The second row is only touched when it has pixels: it may lie below the target.
    const size_t first = static_cast<size_t>(y) * target.stride + static_cast<size_t>(left);
    const size_t second = lower ? first + target.stride : first;
    if (depth) {
      const __m512 zs = avx512::planeAt(z, zdx, zdy, fx, fy);
      const __m512 held = _mm512_insertf32x8(
          _mm512_castps256_ps512(_mm256_maskz_loadu_ps(static_cast<__mmask8>(pass), target.depth + first)),
          _mm256_maskz_loadu_ps(static_cast<__mmask8>(pass >> 8), target.depth + second), 1);
      pass = _mm512_mask_cmp_ps_mask(pass, zs, held, _CMP_LE_OQ);
      if (!pass) continue;
      _mm256_mask_storeu_ps(target.depth + first, static_cast<__mmask8>(pass), _mm512_castps512_ps256(zs));
      _mm256_mask_storeu_ps(target.depth + second, static_cast<__mmask8>(pass >> 8), _mm512_extractf32x8_ps(zs, 1));
    }
    wroteRows |= ((pass & 0xFFu) ? 1u : 0u) << r | ((pass >> 8) ? 1u : 0u) << (r + 1);
    __m512 threshold = _mm512_setzero_ps();
    if (shades)
      threshold = _mm512_insertf32x8(_mm512_castps256_ps512(_mm256_loadu_ps(shades->thresholdsFrom(left, y))),
                                     _mm256_loadu_ps(shades->thresholdsFrom(left, y + 1)), 1);
    const __m512i pixel = avx512::pixelsOf(avx512::planeAt(p.color[0], p.colorDx[0], p.colorDy[0], fx, fy),
                                           avx512::planeAt(p.color[1], p.colorDx[1], p.colorDy[1], fx, fy),
                                           avx512::planeAt(p.color[2], p.colorDx[2], p.colorDy[2], fx, fy), shadeLanes,
                                           threshold, shades != nullptr);
    _mm256_mask_storeu_epi32(target.color + first, static_cast<__mmask8>(pass), _mm512_castsi512_si256(pixel));
    _mm256_mask_storeu_epi32(target.color + second, static_cast<__mmask8>(pass >> 8), _mm512_extracti64x4_epi64(pixel, 1));
  }
  return wroteRows;
}

// A group of four pixels, two of each of two rows, through AVX-512's masks at 128 bits: lanes 0
// and 1 are row 0, lanes 2 and 3 row 1. The arithmetic of drawCoveredOneByOne, lane by lane.
ZTARN_AVX512 uint32_t drawQuadAvx512(uint32_t bits, int left, int top, const RenderTarget& target, bool depth,
                                     const ColorPlanes& p, const ShadeTable* shades) {
  const __m128i across = _mm_setr_epi32(0, 1, 0, 1), down = _mm_setr_epi32(0, 0, 1, 1);
  const __m128 fx = sse::centresFrom(_mm_add_epi32(_mm_set1_epi32(left), across), p.x0);
  const __m128 fy = sse::centresFrom(_mm_add_epi32(_mm_set1_epi32(top), down), p.y0);
  // Row 1 is only touched when it has pixels: it may lie below the target.
  const size_t first = static_cast<size_t>(top) * target.stride + static_cast<size_t>(left);
  const size_t second = bits >> 2 ? first + target.stride : first;
  __mmask8 pass = static_cast<__mmask8>(bits);
  if (depth) {
    const __m128 zs = sse::planeAt(p.z, p.zdx, p.zdy, fx, fy);
    const __m128 held = _mm_movelh_ps(_mm_maskz_loadu_ps(pass & 3, target.depth + first),
                                      _mm_maskz_loadu_ps(pass >> 2, target.depth + second));
    pass = _mm_mask_cmp_ps_mask(pass, zs, held, _CMP_LE_OQ);
    if (!pass) return 0;
    _mm_mask_storeu_ps(target.depth + first, pass & 3, zs);
    _mm_mask_storeu_ps(target.depth + second, pass >> 2, _mm_movehl_ps(zs, zs));
  }
  __m128 threshold = _mm_setzero_ps();
  if (shades) {
    auto two = [&](int y) { return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(shades->thresholdsFrom(left, y))); };
    threshold = _mm_movelh_ps(two(top), two(top + 1));
  }
  const sse::ShadeLanes shadeLanes = shades ? sse::ShadeLanes(*shades) : sse::ShadeLanes();
  const __m128i pixel = sse::pixelsOf(sse::planeAt(p.color[0], p.colorDx[0], p.colorDy[0], fx, fy),
                                      sse::planeAt(p.color[1], p.colorDx[1], p.colorDy[1], fx, fy),
                                      sse::planeAt(p.color[2], p.colorDx[2], p.colorDy[2], fx, fy), shadeLanes, threshold,
                                      shades != nullptr);
  _mm_mask_storeu_epi32(target.color + first, pass & 3, pixel);
  _mm_mask_storeu_epi32(target.color + second, pass >> 2, _mm_unpackhi_epi64(pixel, pixel));
  return (pass & 3 ? 1u : 0u) | (pass >> 2 ? 2u : 0u);
}

ZTARN_WIDE_WARNINGS_ON
#endif

}  // namespace

bool coverBox(const BoxEdges& edges, int width, int height, uint32_t* rows) {
#if defined(ZTARN_RASTER_WIDE)
  if (simdLevel() == SimdLevel::Avx512 && width <= 8) return coverRowPairsAvx512(edges, width, height, rows);
  if (simdLevel() >= SimdLevel::Avx2) return coverBoxAvx2(edges, width, height, rows);
#endif
  return coverBoxOneByOne(edges, width, height, rows);
}

uint32_t drawCovered(const uint32_t* rows, int left, int top, int height, const RenderTarget& target, bool depth,
                     const ColorPlanes& planes, const ShadeTable* shades) {
#if defined(ZTARN_RASTER_WIDE)
  if (simdLevel() == SimdLevel::Avx512) {
    uint32_t columns = 0;
    for (int r = 0; r < height; ++r) columns |= rows[r];
    if (columns < 256u) return drawRowPairsAvx512(rows, left, top, height, target, depth, planes, shades);
    return drawCoveredAvx512(rows, left, top, height, target, depth, planes, shades);
  }
  if (simdLevel() >= SimdLevel::Avx2) return drawCoveredAvx2(rows, left, top, height, target, depth, planes, shades);
#endif
  return drawCoveredOneByOne(rows, left, top, height, target, depth, planes, shades);
}

uint32_t drawQuad(uint32_t bits, int left, int top, const RenderTarget& target, bool depth, const ColorPlanes& planes,
                  const ShadeTable* shades) {
#if defined(ZTARN_RASTER_WIDE)
  if (simdLevel() == SimdLevel::Avx512) return drawQuadAvx512(bits, left, top, target, depth, planes, shades);
#endif
  const uint32_t rows[2] = {bits & 3, bits >> 2};
  return drawCovered(rows, left, top, 2, target, depth, planes, shades);
}

}  // namespace rm::raster
