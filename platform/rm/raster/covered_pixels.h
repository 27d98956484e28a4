#pragma once
// The pixel-by-pixel fill of a small triangle of interpolated colour, in two steps: which pixels
// of its box the edge functions cover, one bit mask per row, and then drawing those pixels with
// a less-or-equal depth test and writes. Both steps run eight pixels at a time where the
// processor has AVX2 (simdLevel()). With AVX-512, boxes at most eight pixels wide are covered two
// rows at a time in sixteen lanes, and so drawn where their covered pixels lie within eight
// columns; other drawing goes through its masks eight at a time. All give the same bits as one
// at a time.
#include <cstdint>

#include "platform/rm/raster/shade_table.h"
#include "platform/rm/raster/target.h"

namespace rm::raster {

// The widest and tallest box filled this way: a row's pixels are the bits of 32-bit masks.
constexpr int kMaxCoveredSide = 32;

// The three edge functions of a triangle at the centre of a box's first pixel, and how much each
// changes from one pixel centre to the next across and down. A pixel is covered when no function
// is negative there. The values at every pixel centre of the box must fit in 32 bits.
struct BoxEdges {
  int32_t at[3], across[3], down[3];
};

// Depth and colour (0..255 a channel) at pixel position (x0, y0), and their change per pixel
// across and down.
struct ColorPlanes {
  float x0 = 0, y0 = 0;
  float z = 0, zdx = 0, zdy = 0;
  float color[3] = {}, colorDx[3] = {}, colorDy[3] = {};
};

// The mask of count pixels of a row from pixel first on (first + count at most kMaxCoveredSide).
inline uint32_t pixelRun(int first, int count) {
  return count <= 0 ? 0u : (count >= 32 ? ~0u : ((1u << count) - 1) << first);
}
// The first and the last pixel of a row's mask (not empty) whose bit 0 is pixel left.
inline int firstPixel(uint32_t bits, int left) { return left + __builtin_ctz(bits); }
inline int lastPixel(uint32_t bits, int left) { return left + 31 - __builtin_clz(bits); }

// Bit i of rows[r] becomes whether pixel i of row r of a width x height box is covered; both
// sides at most kMaxCoveredSide. Returns whether any pixel is.
bool coverBox(const BoxEdges& edges, int width, int height, uint32_t* rows);

// Draws the pixels of rows[r] (bit i: pixel (left + i, top + r)) for r below height: the depth
// test against target.depth when depth is set, then the depth and the colour, rounded or reduced
// to shades where they are given. Returns a mask with bit r set for each row that wrote a pixel.
uint32_t drawCovered(const uint32_t* rows, int left, int top, int height, const RenderTarget& target, bool depth,
                     const ColorPlanes& planes, const ShadeTable* shades);

// Boxes of at most kQuadSide x kQuadSide pixels, most of a dense mesh's triangles, are done as one
// group of four pixels, bit 2r + i standing for pixel i of row r, without the loops over rows and
// groups of eight whose varying lengths the processor cannot foresee. coverQuad gives the bits
// coverBox gives such a box; drawQuad draws them as drawCovered does (its rows are 0 and 1).
constexpr int kQuadSide = 2;
inline uint32_t coverQuad(const BoxEdges& edges, int width, int height) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const int across = i & 1, down = i >> 1;
    int32_t outside = 0;  // the sign bit: some edge leaves the pixel out
    for (int k = 0; k < 3; ++k)
      outside |= edges.at[k] + (across ? edges.across[k] : 0) + (down ? edges.down[k] : 0);
    bits |= static_cast<uint32_t>(outside >= 0 && across < width && down < height) << i;
  }
  return bits;
}
uint32_t drawQuad(uint32_t bits, int left, int top, const RenderTarget& target, bool depth, const ColorPlanes& planes,
                  const ShadeTable* shades);

}  // namespace rm::raster
