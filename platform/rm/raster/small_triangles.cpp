#include "platform/rm/raster/small_triangles.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/rm/raster/covered_pixels.h"
#include "platform/rm/raster/triangle_setup.h"

namespace rm::raster {

void SmallTriangles::Extent::add(int rowTop, int rowBottom, int first, int last) {
  if (left >= right) {
    *this = {rowTop, rowBottom, first, last};
    return;
  }
  top = std::min(top, rowTop);
  bottom = std::max(bottom, rowBottom);
  left = std::min(left, first);
  right = std::max(right, last);
}

bool SmallTriangles::begin(const FragmentContext& ctx) {
  if (ctx.limit || !ctx.target.color || ctx.clip.empty() || !smallFillApplies(ctx)) return false;
  firstRegionBand_ = ctx.clip.top >> BandRegion::kShift;
  if (((ctx.clip.bottom - 1) >> BandRegion::kShift) - firstRegionBand_ >= kMaxRegionBands) return false;
  ctx_ = &ctx;
  shades_ = ctx.shades && ctx.shades->active() ? ctx.shades : nullptr;
  depth_ = ctx.options->depthTest && ctx.target.depth;
  std::fill(std::begin(touched_), std::end(touched_), Extent{});
  std::fill(std::begin(written_), std::end(written_), Extent{});
  return true;
}

[[gnu::always_inline]] inline bool SmallTriangles::fill(const BandVertex& a, const BandVertex& b, const BandVertex& c) {
  // In 32 bits: every corner on the grid fits, and so does the area of a triangle this small.
  const GridTriangle<int32_t> snapped = snapTriangle<int32_t>(a.gridX, a.gridY, b.gridX, b.gridY, c.gridX, c.gridY);
  if (!fillsPixelByPixel(snapped.centres)) return false;
  const PixelRect box = intersect(snapped.centres, ctx_->clip);
  if (box.empty()) return true;  // no pixel centre within

  const BandVertex* v[3] = {&a, &b, &c};
  int32_t X[3], Y[3];
  bool swapped;
  if (!orientCorners(snapped, X, Y, swapped)) return true;
  if (swapped) std::swap(v[1], v[2]);
  // The edge functions of the fill, each from its first corner: the same values. The corners lie
  // within a pixel of the small box, so that from the centre of its first pixel on every value
  // fits in 32 bits.
  const int32_t left = box.left * static_cast<int32_t>(kSub) + static_cast<int32_t>(kSub / 2);
  const int32_t top = box.top * static_cast<int32_t>(kSub) + static_cast<int32_t>(kSub / 2);
  constexpr int32_t kStep = static_cast<int32_t>(kSub);  // from one pixel centre to the next
  BoxEdges edges;
  for (int i = 0; i < 3; ++i) {
    const int j = i == 2 ? 0 : i + 1;
    const int32_t ea = Y[i] - Y[j], eb = X[j] - X[i];
    const int32_t bias = static_cast<int32_t>(edgeBias(ea, eb));
    edges.at[i] = ea * (left - X[i]) + eb * (top - Y[i]) - bias;
    edges.across[i] = ea * kStep;
    edges.down[i] = eb * kStep;
  }
  uint32_t rows[kMaxCoveredSide];
  const bool quad = box.width() <= kQuadSide && box.height() <= kQuadSide;
  const uint32_t quadBits = quad ? coverQuad(edges, box.width(), box.height()) : 0;
  if (quad) {
    if (!quadBits) return true;
    rows[0] = quadBits & 3;
    rows[1] = quadBits >> 2;
  } else if (!coverBox(edges, box.width(), box.height(), rows)) {
    return true;
  }

  // Depth and colour planes, as setupTriangle works them out.
  float x[3], y[3];
  cornerPixels(X, Y, x, y);
  const PlaneGradients grad(x, y);
  ColorPlanes planes;
  planes.x0 = x[0];
  planes.y0 = y[0];
  grad(v[0]->z, v[1]->z, v[2]->z, planes.z, planes.zdx, planes.zdy);
  for (int k = 0; k < 3; ++k)
    grad(v[0]->color255[k], v[1]->color255[k], v[2]->color255[k], planes.color[k], planes.colorDx[k], planes.colorDy[k]);
  const uint32_t wrote = quad ? drawQuad(quadBits, box.left, box.top, ctx_->target, depth_, planes, shades_)
                              : drawCovered(rows, box.left, box.top, box.height(), ctx_->target, depth_, planes, shades_);

  // Where the rows of each of the regions' bands touched and wrote, with the rows of the box
  // within the band, as the fill stages add them.
  for (int band = box.top >> BandRegion::kShift; band <= (box.bottom - 1) >> BandRegion::kShift; ++band) {
    const int rowTop = std::max(box.top, band << BandRegion::kShift);
    const int rowBottom = std::min(box.bottom, (band + 1) << BandRegion::kShift);
    uint32_t touchedBits = 0, writtenBits = 0;
    for (int r = rowTop - box.top; r < rowBottom - box.top; ++r) {
      touchedBits |= rows[r];
      if (wrote >> r & 1) writtenBits |= rows[r];
    }
    auto add = [&](Extent& extent, uint32_t bits) {
      if (bits) extent.add(rowTop, rowBottom, firstPixel(bits, box.left), lastPixel(bits, box.left) + 1);
    };
    add(touched_[band - firstRegionBand_], touchedBits);
    add(written_[band - firstRegionBand_], writtenBits);
  }
  return true;
}

uint32_t SmallTriangles::fillRun(const uint32_t* entries, uint32_t count, const uint32_t* indices,
                                 const BandVertex* vertices) {
  // The corners of the triangle eight on are asked for ahead: a large batch's vertices lie
  // beyond the caches, and a bin's triangles are not quite in the order of their vertices.
  constexpr uint32_t kAhead = 8;
  for (uint32_t k = 0; k < count; ++k) {
    if (k + kAhead < count) {
      const uint32_t* ahead = indices + 3 * static_cast<std::size_t>(entries[k + kAhead] & ~kReadyToFill);
      __builtin_prefetch(&vertices[ahead[0]]);
      __builtin_prefetch(&vertices[ahead[1]]);
      __builtin_prefetch(&vertices[ahead[2]]);
    }
    const uint32_t entry = entries[k];
    if (!(entry & kReadyToFill)) return k;
    const uint32_t* corners = indices + 3 * static_cast<std::size_t>(entry & ~kReadyToFill);
    if (!fill(vertices[corners[0]], vertices[corners[1]], vertices[corners[2]])) return k;
  }
  return count;
}

void SmallTriangles::finish() {
  for (int i = 0; i < kMaxRegionBands; ++i) {
    const Extent& t = touched_[i];
    if (ctx_->touched && t.left < t.right) ctx_->touched->addInBand(t.top, t.bottom, t.left, t.right);
    const Extent& w = written_[i];
    if (ctx_->written && w.left < w.right) ctx_->written->addInBand(w.top, w.bottom, w.left, w.right);
  }
}

}  // namespace rm::raster
