#pragma once
// Triangles of a pixel or a few, the bulk of a dense mesh, filled within one band of rows for
// little more than the work of their pixels: the edge functions at each pixel centre of their
// box, the planes only once a pixel is covered, and where they touched and wrote gathered over
// the band instead of added to the regions triangle by triangle. Each gets the pixels and values
// setupTriangle and fillRows give it, and the regions come out the same.
#include <cstdint>

#include "platform/rm/raster/fragment.h"
#include "platform/rm/raster/vertex_shading.h"

namespace rm::raster {

class SmallTriangles {
 public:
  // Starts a band of rows: ctx.clip. False when the context is not one it fills in (a limit,
  // a depth test other than less-or-equal with writes, no colour, a band too tall); then fill
  // must not be called. ctx must stay as it is until finish().
  bool begin(const FragmentContext& ctx);
  // Marks a triangle index (three of indices from 3 * index on) whose corners are wholly in
  // view and carry interpolated colour. Triangle indexes stay below it.
  static constexpr uint32_t kReadyToFill = 1u << 31;
  // Fills the triangles of entries [0, count) in their order, from their corners in vertices
  // (every corner of every entry must lie within), as long as each is marked kReadyToFill and
  // fillsPixelByPixel; returns how many it filled, which is less than count at the first one it
  // leaves untouched. A loop here rather than a call per triangle: most triangles of a dense
  // mesh cost little more than the call.
  uint32_t fillRun(const uint32_t* entries, uint32_t count, const uint32_t* indices, const BandVertex* vertices);
  // Adds where the band's triangles touched and wrote to the context's regions.
  void finish();

 private:
  // Rows and columns touched within one band of the regions' rows.
  struct Extent {
    int top = 0, bottom = 0, left = 0, right = 0;  // empty while left >= right
    void add(int rowTop, int rowBottom, int first, int last);
  };
  static constexpr int kMaxRegionBands = 8;

  // A triangle of interpolated colour when it fillsPixelByPixel; false, with nothing drawn, for
  // any other.
  bool fill(const BandVertex& a, const BandVertex& b, const BandVertex& c);

  const FragmentContext* ctx_ = nullptr;
  const ShadeTable* shades_ = nullptr;
  bool depth_ = false;
  int firstRegionBand_ = 0;
  Extent touched_[kMaxRegionBands], written_[kMaxRegionBands];
};

}  // namespace rm::raster
