// Triangle filling: integer edge functions on a 1/16 pixel grid decide coverage (top-left rule),
// the edges are walked down the rows to find each row's covered span, and the span is walked
// with float increments of depth and the shading attributes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/rm/raster/covered_pixels.h"
#include "platform/rm/raster/instruction_sets.h"
#include "platform/rm/raster/row_spans.h"
#include "platform/rm/raster/span_simd.h"
#include "platform/rm/raster/triangle_setup.h"

namespace rm::raster {

namespace {

constexpr int kMaxAttrs = kMaxAttributes;

// std::llround of a float of magnitude at most about 2^24, without the library call: in double
// the addition of one half is exact, so truncating it rounds halves away from zero alike.
inline int64_t roundToSub(float v) {
  const int64_t r = static_cast<int64_t>(static_cast<double>(std::fabs(v)) + 0.5);
  return v < 0 ? -r : r;
}

Edge makeEdge(int64_t px, int64_t py, int64_t qx, int64_t qy) {
  Edge e;
  e.a = -(qy - py);
  e.b = qx - px;
  e.c = -e.a * px - e.b * py;
  e.bias = edgeBias(e.a, e.b);
  return e;
}

// Pixel colour from interpolated colour already scaled to 0..255.
struct ColorKernel {
  static constexpr int kAttrs = 3;
  static constexpr bool kPerspective = false;
  static void load(const ScreenVertex& s, float* out) {
    if (s.hasColor255) {
      out[0] = s.color255[0];
      out[1] = s.color255[1];
      out[2] = s.color255[2];
    } else {
      loadColor255(*s.v, out);
    }
  }

  static void shade(const float* a, float, const FragmentContext&, float* rgb) {
    rgb[0] = a[0];
    rgb[1] = a[1];
    rgb[2] = a[2];
  }
};

// Lit colour times texel plus highlight, perspective-correct.
struct TextureKernel {
  static constexpr int kAttrs = 8;
  static constexpr bool kPerspective = true;
  static void load(const ScreenVertex& s, float* out) {
    const ShadedVertex& v = *s.v;
    float values[kAttrs] = {v.uv.x, v.uv.y, v.diffuse.r, v.diffuse.g, v.diffuse.b,
                            v.specular.r, v.specular.g, v.specular.b};
    for (int i = 0; i < kAttrs; ++i) out[i] = values[i] * s.invW;
  }
  static void shade(const float* a, float invW, const FragmentContext& ctx, float* rgb) {
    float w = 1.0f / invW;
    ColorF texel = sampleTexture(*ctx.texture, a[0] * w, a[1] * w, ctx.options->textureFilter,
                                 ctx.textureLod);
    ColorF c = ColorF{a[2] * w, a[3] * w, a[4] * w} * texel + ColorF{a[5] * w, a[6] * w, a[7] * w};
    rgb[0] = c.r * 255.0f;
    rgb[1] = c.g * 255.0f;
    rgb[2] = c.b * 255.0f;
  }
};

// Lighting evaluated at every pixel from the interpolated camera-space position and normal.
struct PhongKernel {
  static constexpr int kAttrs = 11;
  static constexpr bool kPerspective = true;
  static void load(const ScreenVertex& s, float* out) {
    const ShadedVertex& v = *s.v;
    float values[kAttrs] = {v.diffuse.r, v.diffuse.g, v.diffuse.b, v.viewPos.x, v.viewPos.y,
                            v.viewPos.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y};
    for (int i = 0; i < kAttrs; ++i) out[i] = values[i] * s.invW;
  }
  static void shade(const float* a, float invW, const FragmentContext& ctx, float* rgb) {
    float w = 1.0f / invW;
    ColorF surface{a[0] * w, a[1] * w, a[2] * w};
    Vec3 pos{a[3] * w, a[4] * w, a[5] * w};
    Vec3 normal = normalize(Vec3{a[6], a[7], a[8]});
    LitColor lit = lightPoint(*ctx.lights, *ctx.material, surface, pos, normal, ctx.objectOrigin,
                              ctx.options->colorModel == ColorModel::Mono);
    ColorF c = lit.diffuse;
    if (ctx.texture)
      c = c * sampleTexture(*ctx.texture, a[9] * w, a[10] * w, ctx.options->textureFilter, ctx.textureLod);
    c = c + lit.specular;
    rgb[0] = c.r * 255.0f;
    rgb[1] = c.g * 255.0f;
    rgb[2] = c.b * 255.0f;
  }
};


// Draws the pixels [first, hi] of the span [lo, hi] of row y: values step from lo whichever
// part is drawn, so that a pixel gets the same value however much of the span is drawn. Wide:
// eight at a time with AVX2. Returns whether it wrote a pixel.
template <class K, DepthMode D, bool Post, bool Wide>
[[gnu::always_inline]] inline bool fillSpan(const Planes& pl, int y, int64_t lo, int first, int64_t hi,
                                            const FragmentContext& ctx) {
  const RenderTarget& t = ctx.target;
  const DepthFunc func = ctx.options->depthFunc;
  const bool depthWrite = ctx.options->depthWrite;
  uint32_t* crow = t.color + static_cast<size_t>(y) * t.stride;
  float* zrow = t.depth + static_cast<size_t>(y) * t.stride;
  int x = static_cast<int>(lo);
  const float fy = static_cast<float>(y) + 0.5f - pl.y0;
  float fx, z, attr[K::kAttrs];
  auto startAt = [&](int at) {  // depth and attributes of pixel at
    fx = static_cast<float>(at) + 0.5f - pl.x0;
    z = pl.depthAt(fx, fy);
    for (int i = 0; i < K::kAttrs; ++i) attr[i] = pl.attributeAt(i, fx, fy);
  };
  startAt(x);
  bool wrote = false;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<K, ColorKernel> && D != DepthMode::General) {
    int rest = x;
#if defined(ZTARN_RASTER_WIDE)
    if constexpr (Wide) {
      rest = avx2::colorRun<D, Post>(x, first, static_cast<int>(hi), y, z, attr, pl, crow, zrow, ctx, wrote);
      if (rest > hi) return wrote;
      if (rest != x) startAt(rest);
    }
#endif
    rest = sse::colorRun<D, Post>(rest, first, static_cast<int>(hi), y, z, attr, pl, crow, zrow, ctx, wrote);
    if (rest > hi) return wrote;
    if (rest != x) startAt(x = rest);  // continue where the groups of four ended
  }
#endif
  float w = pl.w + pl.wdx * fx + pl.wdy * fy;
  for (; x <= static_cast<int>(hi); ++x) {
    bool pass;
    if (x < first) pass = false;
    else if constexpr (D == DepthMode::Off) pass = true;
    else if constexpr (D == DepthMode::LessEqualWrite) pass = z <= zrow[x];
    else pass = depthPasses(func, z, zrow[x]);
    if (pass) {
      wrote = true;
      if constexpr (D == DepthMode::LessEqualWrite) zrow[x] = z;
      else if constexpr (D == DepthMode::General) {
        if (depthWrite) zrow[x] = z;
      }
      float rgb[3];
      K::shade(attr, w, ctx, rgb);
      if constexpr (Post) {
        const ShadeTable& t = *ctx.shades;
        crow[x] = packPixel(t.quantize(rgb[0], x, y), t.quantize(rgb[1], x, y), t.quantize(rgb[2], x, y));
      } else {
        crow[x] = packPixel(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
      }
    }
    z += pl.zdx;
    if constexpr (K::kPerspective) w += pl.wdx;
    for (int i = 0; i < K::kAttrs; ++i) attr[i] += pl.adx[i];
  }
  return wrote;
}

template <class K, DepthMode D, bool Post, bool Wide>
[[gnu::always_inline]] inline void fillSpans(EdgeWalk (&walks)[3], const Planes& pl, PixelRect box,
                                             const FragmentContext& ctx) {
  BandCollector touched(ctx.touched, box.top), written(ctx.written, box.top);
  RowSpans spans;
  for (int top = box.top; top < box.bottom; top += spans.count) {
    walkRows(walks, box, ctx.limit, top, std::min(RowSpans::kMaxRows, box.bottom - top), spans);
    for (int i = 0; i < spans.count; ++i) {
      const int y = top + i;
      touched.row(y);
      written.row(y);
      if (spans.first[i] > spans.hi[i]) continue;
      touched.span(spans.first[i], spans.hi[i]);
      if (fillSpan<K, D, Post, Wide>(pl, y, spans.lo[i], spans.first[i], spans.hi[i], ctx))
        written.span(spans.first[i], spans.hi[i]);
    }
  }
  touched.finish(box.bottom);
  written.finish(box.bottom);
}

// The planes of a triangle with corners v at the pixel positions (x, y).
template <class K>
void setupPlanes(const ScreenVertex* const* v, const float* x, const float* y, Planes& pl) {
  const PlaneGradients grad(x, y);
  pl.x0 = x[0];
  pl.y0 = y[0];
  grad(v[0]->z, v[1]->z, v[2]->z, pl.z, pl.zdx, pl.zdy);
  if constexpr (K::kPerspective) grad(v[0]->invW, v[1]->invW, v[2]->invW, pl.w, pl.wdx, pl.wdy);
  float a[3][kMaxAttrs];
  for (int i = 0; i < 3; ++i) K::load(*v[i], a[i]);
  for (int i = 0; i < K::kAttrs; ++i) grad(a[0][i], a[1][i], a[2][i], pl.a[i], pl.adx[i], pl.ady[i]);
}

// The span filler compiled for every processor, and once more for AVX2 (chosen at run time)
// so that the wide runs inline into it.
template <class K, DepthMode D, bool Post>
void fillSpansPlain(EdgeWalk (&walks)[3], const Planes& pl, PixelRect box, const FragmentContext& ctx) {
  fillSpans<K, D, Post, false>(walks, pl, box, ctx);
}

#if defined(ZTARN_RASTER_WIDE)
template <class K, DepthMode D, bool Post>
ZTARN_AVX2 void fillSpansAvx2(EdgeWalk (&walks)[3], const Planes& pl, PixelRect box, const FragmentContext& ctx) {
  fillSpans<K, D, Post, true>(walks, pl, box, ctx);
}
#endif

template <class K, DepthMode D, bool Post>
void fillSpansBest(EdgeWalk (&walks)[3], const Planes& pl, PixelRect box, const FragmentContext& ctx) {
#if defined(ZTARN_RASTER_WIDE)
  if (std::is_same_v<K, ColorKernel> && D != DepthMode::General && simdLevel() == SimdLevel::Avx512) {
    if constexpr (!Post) return colorRowsAvx512<D, Quantize::Round>(walks, box, pl, ctx);
    if (ctx.shades->steps() <= 31) return colorRowsAvx512<D, Quantize::ShadeTable32>(walks, box, pl, ctx);
    return colorRowsAvx512<D, Quantize::Shades>(walks, box, pl, ctx);
  }
  if (std::is_same_v<K, ColorKernel> && D != DepthMode::General && simdLevel() >= SimdLevel::Avx2)
    return fillSpansAvx2<K, D, Post>(walks, pl, box, ctx);
#endif
  fillSpansPlain<K, D, Post>(walks, pl, box, ctx);
}

template <class K>
void fillWith(TriangleSetup& t, PixelRect box, const FragmentContext& ctx) {
  const RasterOptions& o = *ctx.options;
  bool post = ctx.shades && ctx.shades->active();
  DepthMode mode = DepthMode::General;
  if (!o.depthTest || !ctx.target.depth) mode = DepthMode::Off;
  else if (o.depthFunc == DepthFunc::LessEqual && o.depthWrite) mode = DepthMode::LessEqualWrite;
  switch (mode) {
    case DepthMode::Off:
      post ? fillSpansBest<K, DepthMode::Off, true>(t.walks, t.planes, box, ctx)
           : fillSpansBest<K, DepthMode::Off, false>(t.walks, t.planes, box, ctx);
      break;
    case DepthMode::LessEqualWrite:
      post ? fillSpansBest<K, DepthMode::LessEqualWrite, true>(t.walks, t.planes, box, ctx)
           : fillSpansBest<K, DepthMode::LessEqualWrite, false>(t.walks, t.planes, box, ctx);
      break;
    case DepthMode::General:
      post ? fillSpansBest<K, DepthMode::General, true>(t.walks, t.planes, box, ctx)
           : fillSpansBest<K, DepthMode::General, false>(t.walks, t.planes, box, ctx);
      break;
  }
}

// Triangles of dense meshes cover a few pixels: for those that fillsPixelByPixel the edge
// functions are worked out at each pixel centre of the box, which costs less than setting up the
// edge walks and the wide span fillers. Interpolated colour with smallFillApplies.

void fillSmall(const TriangleSetup& t, const PixelRect& box, const FragmentContext& ctx) {
  const RasterOptions& o = *ctx.options;
  const bool depth = o.depthTest && ctx.target.depth;
  const ShadeTable* shades = ctx.shades && ctx.shades->active() ? ctx.shades : nullptr;
  // The edge functions from the centre of the box's first pixel: within the small box every
  // value fits in 32 bits.
  const int64_t X = static_cast<int64_t>(box.left) * kSub + kSub / 2, Y = static_cast<int64_t>(box.top) * kSub + kSub / 2;
  BoxEdges edges;
  for (int i = 0; i < 3; ++i) {
    const Edge& e = t.edges[i];
    edges.at[i] = static_cast<int32_t>(e.a * X + e.b * Y + e.c - e.bias);
    edges.across[i] = static_cast<int32_t>(e.a * kSub);
    edges.down[i] = static_cast<int32_t>(e.b * kSub);
  }
  uint32_t rows[kMaxCoveredSide];
  if (!coverBox(edges, box.width(), box.height(), rows)) return;
  if (ctx.limit)
    for (int r = 0; r < box.height(); ++r) {
      const auto [from, to] = ctx.limit->extentAt(box.top + r);
      const int lo = std::max(from, box.left) - box.left, hi = std::min(to, box.right) - box.left;
      rows[r] &= pixelRun(lo, hi - lo);
    }
  const Planes& pl = t.planes;
  ColorPlanes planes;
  planes.x0 = pl.x0;
  planes.y0 = pl.y0;
  planes.z = pl.z;
  planes.zdx = pl.zdx;
  planes.zdy = pl.zdy;
  for (int k = 0; k < 3; ++k) {
    planes.color[k] = pl.a[k];
    planes.colorDx[k] = pl.adx[k];
    planes.colorDy[k] = pl.ady[k];
  }
  const uint32_t wrote = drawCovered(rows, box.left, box.top, box.height(), ctx.target, depth, planes, shades);
  BandCollector touched(ctx.touched, box.top), written(ctx.written, box.top);
  for (int r = 0; r < box.height(); ++r) {
    const int y = box.top + r;
    touched.row(y);
    written.row(y);
    if (!rows[r]) continue;
    const int first = firstPixel(rows[r], box.left), last = lastPixel(rows[r], box.left);
    touched.span(first, last);
    if (wrote >> r & 1) written.span(first, last);
  }
  touched.finish(box.bottom);
  written.finish(box.bottom);
}

// A snapped triangle's edges and its corners' pixel positions, corners ordered as
// orientCorners orders them. False for a triangle of no area.
[[gnu::always_inline]] inline bool placeCorners(const SnappedTriangle& t, Edge (&edges)[3], float (&x)[3], float (&y)[3], bool& swapped) {
  int64_t X[3], Y[3];
  if (!orientCorners(t, X, Y, swapped)) return false;
  cornerPixels(X, Y, x, y);
  edges[0] = makeEdge(X[0], Y[0], X[1], Y[1]);
  edges[1] = makeEdge(X[1], Y[1], X[2], Y[2]);
  edges[2] = makeEdge(X[2], Y[2], X[0], Y[0]);
  return true;
}

}  // namespace

void snapToGrid(ScreenVertex& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > 1e6f || std::fabs(v.y) > 1e6f) {
    v.gridX = ScreenVertex::kOffGrid;
    return;
  }
  v.gridX = static_cast<int32_t>(roundToSub(v.x * kSub));
  v.gridY = static_cast<int32_t>(roundToSub(v.y * kSub));
}

bool setupTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                   const FragmentContext& ctx, TriangleSetup& out) {
  if (!ctx.target.color || ctx.clip.empty()) return false;
  const SnappedTriangle snapped = snapTriangle(a, b, c);
  out.box = intersect(snapped.centres, ctx.clip);
  out.pixelByPixel = fillsPixelByPixel(snapped.centres);
  if (out.box.empty()) return false;  // small triangles of dense meshes often fall between centres
  const ScreenVertex* v[3] = {&a, &b, &c};
  float x[3], y[3];
  bool swapped;
  if (!placeCorners(snapped, out.edges, x, y, swapped)) return false;
  if (swapped) std::swap(v[1], v[2]);

  bool lit = ctx.options->lighting && ctx.lights && ctx.material;
  if (ctx.options->shade == ShadeMode::Phong && lit) {
    out.kernel = ShadingKernel::Phong;
    setupPlanes<PhongKernel>(v, x, y, out.planes);
  } else if (ctx.texture) {
    out.kernel = ShadingKernel::Texture;
    setupPlanes<TextureKernel>(v, x, y, out.planes);
  } else {
    out.kernel = ShadingKernel::Color;
    setupPlanes<ColorKernel>(v, x, y, out.planes);
  }
  return true;
}

void fillRows(TriangleSetup& t, int top, int bottom, const FragmentContext& ctx) {
  PixelRect box = t.box;
  box.top = std::max(box.top, top);
  box.bottom = std::min(box.bottom, bottom);
  if (ctx.limit) ctx.limit->narrowRows(box);  // the columns stay, so spans start alike
  if (box.empty()) return;
  if (t.pixelByPixel && t.kernel == ShadingKernel::Color && smallFillApplies(ctx)) {
    fillSmall(t, box, ctx);
    return;
  }
  if (t.walkedTo != box.top)
    for (int i = 0; i < 3; ++i) t.walks[i] = EdgeWalk(t.edges[i], box.top);
  t.walkedTo = box.bottom;  // every filler walks each row of the box once
  switch (t.kernel) {
    case ShadingKernel::Phong: fillWith<PhongKernel>(t, box, ctx); break;
    case ShadingKernel::Texture: fillWith<TextureKernel>(t, box, ctx); break;
    case ShadingKernel::Color: fillWith<ColorKernel>(t, box, ctx); break;
  }
}

void probeRows(const TriangleSetup& t, const FragmentContext& ctx, BandRegion& passed) {
  if (t.box.empty()) return;
  EdgeWalk walks[3] = {{t.edges[0], t.box.top}, {t.edges[1], t.box.top}, {t.edges[2], t.box.top}};
#if defined(ZTARN_RASTER_WIDE)  // the same sixteen pixels at a time
  if (simdLevel() == SimdLevel::Avx512 && ctx.target.depth) return probeRowsAvx512(walks, t.box, t.planes, ctx, passed);
#endif
  const Planes& pl = t.planes;
  BandCollector collector(&passed, t.box.top);
  RowSpans spans;
  for (int top = t.box.top; top < t.box.bottom; top += spans.count) {
    walkRows(walks, t.box, nullptr, top, std::min(RowSpans::kMaxRows, t.box.bottom - top), spans);
    for (int i = 0; i < spans.count; ++i) {
      const int y = top + i, lo = spans.lo[i], hi = spans.hi[i];
      collector.row(y);
      if (lo > hi) continue;
      if (!ctx.target.depth) {  // nothing to test against
        collector.span(lo, hi);
        continue;
      }
      const float* zrow = ctx.target.depth + static_cast<size_t>(y) * ctx.target.stride;
      const float fy = static_cast<float>(y) + 0.5f - pl.y0, fx = static_cast<float>(lo) + 0.5f - pl.x0;
      float z = pl.depthAt(fx, fy) - kProbeLeniency;
      for (int x = lo; x <= hi; ++x, z += pl.zdx)
        if (z <= zrow[x]) {
          collector.span(lo, hi);
          break;
        }
    }
  }
  collector.finish(t.box.bottom);
}

void fillTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const FragmentContext& ctx) {
  TriangleSetup t;
  if (!setupTriangle(a, b, c, ctx, t)) return;
  fillRows(t, t.box.top, t.box.bottom, ctx);
}

}  // namespace rm::raster
