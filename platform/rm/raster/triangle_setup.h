#pragma once
// A triangle prepared for filling: its edge functions, its screen-space attribute planes and the
// pixels it may cover. Preparing once and filling in several row bands lets the renderer draw a
// frame band by band while the band's pixels stay in the cache.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/rm/raster/edge_walk.h"
#include "platform/rm/raster/fragment.h"

namespace rm::raster {

constexpr int kMaxAttributes = 11;

// Screen-space planes of depth, 1/w and the attributes, relative to the first vertex.
struct Planes {
  float x0 = 0, y0 = 0;
  float z = 0, zdx = 0, zdy = 0;
  float w = 0, wdx = 0, wdy = 0;
  float a[kMaxAttributes] = {}, adx[kMaxAttributes] = {}, ady[kMaxAttributes] = {};
  // Depth and attribute i at (fx, fy) pixels from the first vertex; every filler starts its
  // spans by this arithmetic, so that they all give a pixel the same value.
  float depthAt(float fx, float fy) const { return z + zdx * fx + zdy * fy; }
  float attributeAt(int i, float fx, float fy) const { return a[i] + adx[i] * fx + ady[i] * fy; }
};

// Works out planes over a triangle with corners at the pixel positions (x[i], y[i]): a value
// given at the corners becomes its value at corner 0 and its change per pixel across and down.
struct PlaneGradients {
  float dx1, dy1, dx2, dy2, inv;
  PlaneGradients(const float* x, const float* y)
      : dx1(x[1] - x[0]), dy1(y[1] - y[0]), dx2(x[2] - x[0]), dy2(y[2] - y[0]) {
    const float det = dx1 * dy2 - dx2 * dy1;
    inv = det != 0 ? 1.0f / det : 0.0f;
  }
  void operator()(float a0, float a1, float a2, float& value, float& ddx, float& ddy) const {
    value = a0;
    ddx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) * inv;
    ddy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) * inv;
  }
};

// What colours a pixel: interpolated colour, texture, or lighting at every pixel.
enum class ShadingKernel { Color, Texture, Phong };

struct TriangleSetup {
  Edge edges[3];
  // Where filling left off: the edges walked down to row walkedTo, so that the next band of rows
  // (in this render or a later one) goes on from there instead of starting the walk again.
  EdgeWalk walks[3];
  int walkedTo = -1;
  Planes planes;
  PixelRect box;  // within the context's clip rectangle
  ShadingKernel kernel = ShadingKernel::Color;
  bool pixelByPixel = false;  // fillsPixelByPixel
};

// A triangle's corners on the sub-pixel grid, and the pixels whose centres lie within their box:
// no other pixel can be covered. centres is empty when no centre lies within (small triangles
// of dense meshes often fall between them) or a corner is not finite or too far out. The corners
// are held in Int: int64_t in general, so that areas and edge functions of any triangle fit;
// int32_t holds every corner on the grid (snapToGrid keeps them within a million pixels) and
// the area of a triangle that fillsPixelByPixel, and costs less.
template <class Int>
struct GridTriangle {
  Int x[3] = {}, y[3] = {};
  PixelRect centres;
};
using SnappedTriangle = GridTriangle<int64_t>;
// Works out v's gridX and gridY.
void snapToGrid(ScreenVertex& v);
// From corners on the grid already (a kOffGrid x: none).
template <class Int = int64_t>
inline GridTriangle<Int> snapTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GridTriangle<Int> t;
  if (x0 == ScreenVertex::kOffGrid || x1 == ScreenVertex::kOffGrid || x2 == ScreenVertex::kOffGrid) return t;
  t.x[0] = x0;
  t.x[1] = x1;
  t.x[2] = x2;
  t.y[0] = y0;
  t.y[1] = y1;
  t.y[2] = y2;
  // A pixel is covered when its centre is inside: only centres within the corners' box can be.
  // Dividing by kSub, a power of two, rounds down by an arithmetic shift.
  static_assert(kSub == 16);
  constexpr int kShift = 4;
  constexpr Int kHalf = kSub / 2;
  t.centres.left = static_cast<int>(-((kHalf - std::min({t.x[0], t.x[1], t.x[2]})) >> kShift));
  t.centres.top = static_cast<int>(-((kHalf - std::min({t.y[0], t.y[1], t.y[2]})) >> kShift));
  t.centres.right = static_cast<int>((std::max({t.x[0], t.x[1], t.x[2]}) - kHalf) >> kShift) + 1;
  t.centres.bottom = static_cast<int>((std::max({t.y[0], t.y[1], t.y[2]}) - kHalf) >> kShift) + 1;
  return t;
}
inline SnappedTriangle snapTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  int32_t grid[3][2];
  const ScreenVertex* v[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    if (v[i]->gridX == ScreenVertex::kNotSnapped) {
      ScreenVertex snapped = *v[i];
      snapToGrid(snapped);
      grid[i][0] = snapped.gridX;
      grid[i][1] = snapped.gridY;
    } else {
      grid[i][0] = v[i]->gridX;
      grid[i][1] = v[i]->gridY;
    }
  }
  return snapTriangle(grid[0][0], grid[0][1], grid[1][0], grid[1][1], grid[2][0], grid[2][1]);
}

// A snapped triangle's corners in X and Y, ordered so that its area is positive (swapped: corners
// 1 and 2 traded places). False for a triangle of no area.
template <class Int>
inline bool orientCorners(const GridTriangle<Int>& t, Int (&X)[3], Int (&Y)[3], bool& swapped) {
  for (int i = 0; i < 3; ++i) {
    X[i] = t.x[i];
    Y[i] = t.y[i];
  }
  const Int area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return false;
  swapped = area < 0;
  if (swapped) {
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
  }
  return true;
}
// The corners' pixel positions: attributes are interpolated from the snapped corners so that
// they match the covered pixels.
template <class Int>
inline void cornerPixels(const Int (&X)[3], const Int (&Y)[3], float (&x)[3], float (&y)[3]) {
  for (int i = 0; i < 3; ++i) {
    x[i] = static_cast<float>(X[i]) / kSub;
    y[i] = static_cast<float>(Y[i]) / kSub;
  }
}

// Triangles whose pixel centres lie in a box of at most this many pixels, and no wider or taller
// than this, are filled pixel by pixel, a row of the box at a time, without edge walks and span
// fillers. The box is the whole triangle's, before any clipping, so that every band of rows,
// every thread and every redraw fills it the same way: the two ways may differ in the last bit
// of a depth.
constexpr int64_t kPixelByPixelArea = 256;
constexpr int kPixelByPixelSide = 32;
inline bool fillsPixelByPixel(const PixelRect& centres) {
  return centres.empty() || (centres.width() <= kPixelByPixelSide && centres.height() <= kPixelByPixelSide &&
                             static_cast<int64_t>(centres.width()) * centres.height() <= kPixelByPixelArea);
}
// Whether the depth options are those the pixel-by-pixel fills handle: a less-or-equal test
// with writes, or no test.
inline bool smallFillApplies(const FragmentContext& ctx) {
  const RasterOptions& o = *ctx.options;
  const bool depth = o.depthTest && ctx.target.depth;
  return !depth || (o.depthFunc == DepthFunc::LessEqual && o.depthWrite);
}
// The pixel of interpolated colour r, g, b (0..255) at (x, y): rounded, or reduced to the
// steps of shades where they are in use.
inline uint32_t colorPixel(float r, float g, float b, int x, int y, const ShadeTable* shades) {
  return shades ? packPixel(shades->quantize(r, x, y), shades->quantize(g, x, y), shades->quantize(b, x, y))
                : packPixel(channel(r), channel(g), channel(b));
}

// Prepares a triangle (any winding) for the context's options and surface; false when it
// covers no pixel of the clip rectangle.
bool setupTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                   const FragmentContext& ctx, TriangleSetup& out);
// Fills the rows [top, bottom) of a prepared triangle; quickest when each call goes on from the
// row where the last one stopped. ctx must carry the same options, texture and material as when
// it was prepared.
void fillRows(TriangleSetup& triangle, int top, int bottom, const FragmentContext& ctx);
// Adds to passed the spans of rows where the triangle would pass a less-or-equal depth test
// (a little leniently) against the target's depths; writes nothing. Without a depth buffer
// every span counts as passing.
void probeRows(const TriangleSetup& triangle, const FragmentContext& ctx, BandRegion& passed);

}  // namespace rm::raster
