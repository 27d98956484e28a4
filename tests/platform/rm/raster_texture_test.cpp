// The rasterizer on its own: plain structs in, pixels out. Texture.
#include <gtest/gtest.h>

#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterTexture, FiltersChangeAMinifiedCheckerboard) {
  // 64x64 one-texel checkerboard on a square about 24 pixels wide: heavy minification.
  std::vector<uint32_t> texels(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texels[y * 64 + x] = ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000;
  Texture tex = makeTexture(texels.data(), 64, 64, 64);
  ASSERT_EQ(tex.levels.size(), 7u);
  Quad q(0, 0, 5, 1, {1, 1, 1});
  std::vector<std::set<uint32_t>> colours;
  for (TextureFilter f : {TextureFilter::Nearest, TextureFilter::Linear, TextureFilter::MipNearest,
                          TextureFilter::MipLinear, TextureFilter::LinearMipNearest,
                          TextureFilter::LinearMipLinear}) {
    RasterOptions o = unlit();
    o.textureFilter = f;
    Canvas c(64, 64, 0xFFFF0000);
    Renderer r;
    r.begin(c.target(), perspectiveView(64, 64), Mat4{}, o, {}, {});
    Batch b = q.batch();
    b.texture = &tex;
    r.draw(b);
    r.finish();
    std::set<uint32_t> inside;
    for (int y = 24; y < 40; ++y)
      for (int x = 24; x < 40; ++x) inside.insert(c.at(x, y));
    colours.push_back(inside);
  }
  // Point sampling of level 0 keeps pure black and white; mipmaps average towards grey.
  for (uint32_t p : colours[0]) EXPECT_TRUE(p == 0 || p == 0xFFFFFF) << std::hex << p;
  for (int f = 2; f < 6; ++f)
    for (uint32_t p : colours[f]) EXPECT_TRUE(p != 0 && p != 0xFFFFFF) << f;
}

}  // namespace
}  // namespace rm::raster
