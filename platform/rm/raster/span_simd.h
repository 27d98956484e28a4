#pragma once
// Filling spans of interpolated colour several pixels at a time: four with SSE2 (always there on
// x86-64), eight with AVX2 or sixteen with AVX-512 where the processor has them (simdLevel()).
// Used by the triangle stage for the common case: colour only, depth test less-or-equal with
// writes, or no depth test. Each run depth-tests, rounds, optionally quantizes to shades with the
// same arithmetic as ShadeTable::quantize, and writes through a mask so that the pixels it does
// not own keep their values. The runs of four and eight are one piece of code (colorRun of
// pixel_lanes.h); the AVX-512 rows below use its colour steps and plane evaluation.
// Internal to triangle.cpp, its only includer.
#include <algorithm>
#include <cstdint>

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/edge_walk.h"
#include "platform/rm/raster/instruction_sets.h"
#include "platform/rm/raster/pixel_lanes.h"
#include "platform/rm/raster/row_spans.h"
#include "platform/rm/raster/triangle_setup.h"

namespace rm::raster {

// How much nearer than the stored depth a probed pixel may be taken to be, so that no pixel a
// triangle would draw is missed for a rounding of its depth.
constexpr float kProbeLeniency = 1e-5f;

namespace {

#if defined(ZTARN_RASTER_WIDE)
ZTARN_WIDE_WARNINGS_OFF

// Whole triangles (rows [top, bottom) of box) sixteen pixels at a time with AVX-512: each row's
// span comes from the edge walk and is drawn with masked loads and stores, so no pixel outside
// the span is read or written. Same arithmetic as colorRun.

// How the AVX-512 rows turn a channel's 0..255 value into its byte of the pixel, already shifted
// into place: rounded, or quantized to shades by ShadeTable's arithmetic, looked up in a table
// of the shades' values where there are 32 or fewer.
enum class Quantize { Round, Shades, ShadeTable32 };

struct ChannelAvx512 {
  avx512::ShadeLanes shades;
  __m512i lastShade, low, high;  // the table: shades 0..15 and 16..31, shifted into place
  int shift;
};

template <Quantize Q>
ZTARN_AVX512 inline ChannelAvx512 channelSetup(const ShadeTable* shades, int shift) {
  ChannelAvx512 c{};
  c.shift = shift;
  if constexpr (Q != Quantize::Round) c.shades = avx512::ShadeLanes(*shades);
  if constexpr (Q == Quantize::ShadeTable32) {
    alignas(64) uint32_t values[32];
    for (int i = 0; i < 32; ++i)
      values[i] = static_cast<uint32_t>(std::min(static_cast<float>(i), shades->steps()) * shades->back() + 0.5f)
                  << shift;
    c.low = _mm512_load_si512(values);
    c.high = _mm512_load_si512(values + 16);
    c.lastShade = _mm512_set1_epi32(static_cast<int>(shades->steps()));
  }
  return c;
}

template <Quantize Q>
ZTARN_AVX512 inline __m512i channelAvx512(__m512 v, const ChannelAvx512& c, __m512 threshold) {
  if constexpr (Q == Quantize::ShadeTable32) {
    const __m512i shade = avx512::shadeOf(avx512::clamped(v), c.shades, threshold);
    return _mm512_permutex2var_epi32(c.low, _mm512_min_epi32(shade, c.lastShade), c.high);
  }
  return _mm512_sll_epi32(avx512::channelOf(v, c.shades, threshold, Q == Quantize::Shades), _mm_cvtsi32_si128(c.shift));
}

// Depth and the first Channels colours at the first pixel of each span of a run of rows, sixteen
// rows at a time, by the same arithmetic as the span fillers use one row at a time.
struct RowStarts {
  alignas(64) float z[RowSpans::kMaxRows];
  alignas(64) float a[3][RowSpans::kMaxRows];
};

template <int Channels>
ZTARN_AVX512 inline void rowStartsAvx512(const RowSpans& spans, int top, const Planes& pl, RowStarts& out) {
  const __m512i lanes = Avx512Pixels::ilanes();
  for (int i = 0; i < spans.count; i += 16) {
    const __mmask16 rows = spans.count - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (spans.count - i)) - 1);
    const __m512i lo = _mm512_maskz_loadu_epi32(rows, spans.lo + i);
    const __m512 fx = avx512::centresFrom(lo, pl.x0);
    const __m512 fy = avx512::centresFrom(_mm512_add_epi32(_mm512_set1_epi32(top + i), lanes), pl.y0);
    _mm512_store_ps(out.z + i, avx512::planeAt(pl.z, pl.zdx, pl.zdy, fx, fy));
    for (int c = 0; c < Channels; ++c)
      _mm512_store_ps(out.a[c] + i, avx512::planeAt(pl.a[c], pl.adx[c], pl.ady[c], fx, fy));
  }
}

template <DepthMode D, Quantize Q>
ZTARN_AVX512 void colorRowsAvx512(EdgeWalk (&walks)[3], const PixelRect& box, const Planes& pl,
                                  const FragmentContext& ctx) {
  const RenderTarget& t = ctx.target;
  const __m512 lane = Avx512Pixels::lanes();
  const __m512 laneZ = _mm512_mul_ps(lane, _mm512_set1_ps(pl.zdx)), laneR = _mm512_mul_ps(lane, _mm512_set1_ps(pl.adx[0])),
               laneG = _mm512_mul_ps(lane, _mm512_set1_ps(pl.adx[1])), laneB = _mm512_mul_ps(lane, _mm512_set1_ps(pl.adx[2]));
  const __m512 dz = _mm512_set1_ps(16 * pl.zdx), dr = _mm512_set1_ps(16 * pl.adx[0]), dg = _mm512_set1_ps(16 * pl.adx[1]),
               db = _mm512_set1_ps(16 * pl.adx[2]);
  const ChannelAvx512 red = channelSetup<Q>(ctx.shades, 16), green = channelSetup<Q>(ctx.shades, 8),
                      blue = channelSetup<Q>(ctx.shades, 0);
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  BandCollector touched(ctx.touched, box.top), written(ctx.written, box.top);
  RowSpans spans;
  RowStarts starts;
  for (int top = box.top; top < box.bottom; top += spans.count) {
    walkRows(walks, box, ctx.limit, top, std::min(RowSpans::kMaxRows, box.bottom - top), spans);
    rowStartsAvx512<3>(spans, top, pl, starts);
    for (int i = 0; i < spans.count; ++i) {
      const int y = top + i;
      touched.row(y);
      written.row(y);
      const int lo = spans.lo[i], first = spans.first[i], hi = spans.hi[i];  // draws [first, hi] of [lo, hi]
      if (first > hi) continue;
      touched.span(first, hi);
      uint32_t* crow = t.color + static_cast<size_t>(y) * t.stride;
      float* zrow = t.depth + static_cast<size_t>(y) * t.stride;
      __m512 vz = avx512::ramp(starts.z[i], laneZ);
      __m512 vr = avx512::ramp(starts.a[0][i], laneR);
      __m512 vg = avx512::ramp(starts.a[1][i], laneG);
      __m512 vb = avx512::ramp(starts.a[2][i], laneB);
      __m512 threshold = _mm512_setzero_ps();
      if constexpr (Q != Quantize::Round) threshold = _mm512_loadu_ps(ctx.shades->thresholdsFrom(lo, y));
      // A span cut short on the left steps over the groups it skips, so that every pixel gets the
      // very value it gets when the whole span is drawn.
      int x = lo;
      for (; x + 16 <= first; x += 16) {
        vz = _mm512_add_ps(vz, dz);
        vr = _mm512_add_ps(vr, dr);
        vg = _mm512_add_ps(vg, dg);
        vb = _mm512_add_ps(vb, db);
      }
      __mmask16 anyPass = 0;
      for (; x <= hi; x += 16) {
        const int left = hi - x + 1;
        __mmask16 inside = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        if (x < first) inside &= __mmask16(~((1u << (first - x)) - 1));
        __mmask16 pass = inside;
        if constexpr (D != DepthMode::Off) {
          const __m512 zold = _mm512_maskz_loadu_ps(inside, zrow + x);
          pass = _mm512_mask_cmp_ps_mask(inside, vz, zold, _CMP_LE_OQ);
        }
        anyPass |= pass;
        if (pass) {
          if constexpr (D == DepthMode::LessEqualWrite) _mm512_mask_storeu_ps(zrow + x, pass, vz);
          const __m512i pixel = _mm512_ternarylogic_epi32(channelAvx512<Q>(vr, red, threshold),
                                                          channelAvx512<Q>(vg, green, threshold),
                                                          channelAvx512<Q>(vb, blue, threshold), 0xFE);  // a | b | c
          _mm512_mask_storeu_epi32(crow + x, pass, _mm512_or_si512(pixel, alpha));
        }
        vz = _mm512_add_ps(vz, dz);
        vr = _mm512_add_ps(vr, dr);
        vg = _mm512_add_ps(vg, dg);
        vb = _mm512_add_ps(vb, db);
      }
      if (anyPass) written.span(first, hi);
    }
  }
  touched.finish(box.bottom);
  written.finish(box.bottom);
}

// Where a triangle would pass a less-or-equal depth test against the target, row by row: the
// span of each row with a passing pixel goes to passed (with kProbeLeniency).
ZTARN_AVX512 void probeRowsAvx512(EdgeWalk (&walks)[3], const PixelRect& box, const Planes& pl,
                                  const FragmentContext& ctx, BandRegion& passed) {
  const RenderTarget& t = ctx.target;
  const __m512 lane = Avx512Pixels::lanes();
  const __m512 laneZ = _mm512_mul_ps(lane, _mm512_set1_ps(pl.zdx)), dz = _mm512_set1_ps(16 * pl.zdx);
  const __m512 leniency = _mm512_set1_ps(kProbeLeniency);
  BandCollector collector(&passed, box.top);
  RowSpans spans;
  RowStarts starts;
  for (int top = box.top; top < box.bottom; top += spans.count) {
    walkRows(walks, box, nullptr, top, std::min(RowSpans::kMaxRows, box.bottom - top), spans);
    rowStartsAvx512<0>(spans, top, pl, starts);
    for (int i = 0; i < spans.count; ++i) {
      const int y = top + i;
      collector.row(y);
      const int lo = spans.lo[i], hi = spans.hi[i];
      if (lo > hi) continue;
      const float* zrow = t.depth + static_cast<size_t>(y) * t.stride;
      __m512 vz = _mm512_sub_ps(avx512::ramp(starts.z[i], laneZ), leniency);
      for (int x = lo; x <= hi; x += 16) {
        const int left = hi - x + 1;
        const __mmask16 inside = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        const __m512 zold = _mm512_maskz_loadu_ps(inside, zrow + x);
        if (_mm512_mask_cmp_ps_mask(inside, vz, zold, _CMP_LE_OQ)) {
          collector.span(lo, hi);
          break;
        }
        vz = _mm512_add_ps(vz, dz);
      }
    }
  }
  collector.finish(box.bottom);
}

ZTARN_WIDE_WARNINGS_ON
#endif

}  // namespace

}  // namespace rm::raster
