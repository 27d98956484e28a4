#include "platform/rm/raster/target.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace rm::raster {

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

namespace {
PixelRect inside(const RenderTarget& target, const PixelRect& rect) {
  return intersect(rect, {0, 0, target.width, target.height});
}

// Fills n 32-bit values. On x86-64 a string store: for rows of a few kilobytes the processor
// writes whole cache lines without reading them first, about twice as fast as vector stores
// once the rows no longer fit the cache.
template <class T>
void fillRow(T* p, T value, size_t n) {
  static_assert(sizeof(T) == 4);
#if defined(__x86_64__) && defined(__GNUC__)
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(bits) : "memory");
#else
  std::fill_n(p, n, value);
#endif
}
}  // namespace

void clearColor(const RenderTarget& target, const PixelRect& rect, uint32_t pixel) {
  PixelRect r = inside(target, rect);
  if (r.empty() || !target.color) return;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = target.color + static_cast<size_t>(y) * target.stride;
    fillRow(row + r.left, pixel, static_cast<size_t>(r.width()));
  }
}

void clearDepth(const RenderTarget& target, const PixelRect& rect, float depth) {
  PixelRect r = inside(target, rect);
  if (r.empty() || !target.depth) return;
  for (int y = r.top; y < r.bottom; ++y) {
    float* row = target.depth + static_cast<size_t>(y) * target.stride;
    fillRow(row + r.left, depth, static_cast<size_t>(r.width()));
  }
}

}  // namespace rm::raster
