#include "platform/rm/raster/small_triangles.h"

#include <algorithm>
#include <utility>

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

bool SmallTriangles::fill(const BandVertex& a, const BandVertex& b, const BandVertex& c) {
  const SnappedTriangle snapped = snapTriangle(a.gridX, a.gridY, b.gridX, b.gridY, c.gridX, c.gridY);
  if (!fillsPixelByPixel(snapped.centres)) return false;
  const PixelRect box = intersect(snapped.centres, ctx_->clip);
  if (box.empty()) return true;  // no pixel centre within

  const BandVertex* v[3] = {&a, &b, &c};
  int64_t X[3], Y[3];
  bool swapped;
  if (!orientCorners(snapped, X, Y, swapped)) return true;
  if (swapped) std::swap(v[1], v[2]);
  // The edge functions of the fill, each from its first corner: the same values. The corners lie
  // within a pixel of the small box, so that from the centre of its first pixel on every value
  // fits in 32 bits.
  const int64_t left = static_cast<int64_t>(box.left) * kSub + kSub / 2, top = static_cast<int64_t>(box.top) * kSub + kSub / 2;
  constexpr int32_t kStep = static_cast<int32_t>(kSub);  // from one pixel centre to the next
  int32_t ea[3], eb[3], rowStart[3];
  for (int i = 0; i < 3; ++i) {
    const int j = i == 2 ? 0 : i + 1;
    ea[i] = static_cast<int32_t>(Y[i] - Y[j]);
    eb[i] = static_cast<int32_t>(X[j] - X[i]);
    const int32_t bias = static_cast<int32_t>(edgeBias(ea[i], eb[i]));
    rowStart[i] = ea[i] * static_cast<int32_t>(left - X[i]) + eb[i] * static_cast<int32_t>(top - Y[i]) - bias;
  }

  // Depth and colour planes, worked out at the first covered pixel as setupTriangle does.
  bool planned = false;
  float x0 = 0, y0 = 0, z = 0, zdx = 0, zdy = 0, color[3] = {}, colorDx[3] = {}, colorDy[3] = {};
  auto plan = [&] {
    float x[3], y[3];
    cornerPixels(X, Y, x, y);
    const PlaneGradients grad(x, y);
    x0 = x[0];
    y0 = y[0];
    grad(v[0]->z, v[1]->z, v[2]->z, z, zdx, zdy);
    for (int k = 0; k < 3; ++k)
      grad(v[0]->color255[k], v[1]->color255[k], v[2]->color255[k], color[k], colorDx[k], colorDy[k]);
    planned = true;
  };

  const RenderTarget& target = ctx_->target;
  // Where the rows of one of the regions' bands touched and wrote, added to the band's extents
  // when the rows move on to the next band: with the rows of the box within the band, as the fill
  // stages add them.
  int band = box.top >> BandRegion::kShift;
  int touchedFirst = box.right, touchedLast = box.left - 1, writtenFirst = box.right, writtenLast = box.left - 1;
  auto addBand = [&] {
    const int rowTop = std::max(box.top, band << BandRegion::kShift);
    const int rowBottom = std::min(box.bottom, (band + 1) << BandRegion::kShift);
    if (touchedFirst <= touchedLast) touched_[band - firstRegionBand_].add(rowTop, rowBottom, touchedFirst, touchedLast + 1);
    if (writtenFirst <= writtenLast) written_[band - firstRegionBand_].add(rowTop, rowBottom, writtenFirst, writtenLast + 1);
    touchedFirst = writtenFirst = box.right;
    touchedLast = writtenLast = box.left - 1;
  };
  for (int y = box.top; y < box.bottom; ++y, rowStart[0] += eb[0] * kStep, rowStart[1] += eb[1] * kStep, rowStart[2] += eb[2] * kStep) {
    if ((y >> BandRegion::kShift) != band) {
      addBand();
      band = y >> BandRegion::kShift;
    }
    int32_t e[3] = {rowStart[0], rowStart[1], rowStart[2]};
    uint32_t* crow = target.color + static_cast<size_t>(y) * target.stride;
    float* zrow = depth_ ? target.depth + static_cast<size_t>(y) * target.stride : nullptr;
    int first = box.right, last = box.left - 1;  // covered pixels
    bool wrote = false;
    for (int x = box.left; x < box.right; ++x, e[0] += ea[0] * kStep, e[1] += ea[1] * kStep, e[2] += ea[2] * kStep) {
      if ((e[0] | e[1] | e[2]) < 0) continue;  // an edge leaves this centre out
      first = std::min(first, x);
      last = x;
      if (!planned) plan();
      const float fx = static_cast<float>(x) + 0.5f - x0, fy = static_cast<float>(y) + 0.5f - y0;
      const float depth = z + zdx * fx + zdy * fy;
      if (zrow) {
        if (!(depth <= zrow[x])) continue;
        zrow[x] = depth;
      }
      wrote = true;
      float rgb[3];
      for (int k = 0; k < 3; ++k) rgb[k] = color[k] + colorDx[k] * fx + colorDy[k] * fy;
      crow[x] = colorPixel(rgb[0], rgb[1], rgb[2], x, y, shades_);
    }
    if (first > last) continue;
    touchedFirst = std::min(touchedFirst, first);
    touchedLast = std::max(touchedLast, last);
    if (!wrote) continue;
    writtenFirst = std::min(writtenFirst, first);
    writtenLast = std::max(writtenLast, last);
  }
  addBand();
  return true;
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
