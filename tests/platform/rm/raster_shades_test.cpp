// The rasterizer on its own: plain structs in, pixels out. Shades.
#include <gtest/gtest.h>

#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterShades, MonoRampHasAsManyGreysAsShades) {
  // A white square whose normals turn from edge-on (left) to facing the light (right).
  Quad q(0, 0, 5, 2, {1, 1, 1});
  q.v[0].normal = q.v[3].normal = {-1, 0, 0};
  std::vector<Light> lights(1);
  lights[0].kind = LightKind::Directional;
  lights[0].direction = {0, 0, 1};
  lights[0].color = {1.2f, 1.0f, 0.6f};  // coloured, intensity just over 1: mono keeps only that
  for (uint32_t shades : {4u, 8u, 16u}) {
    RasterOptions o;
    o.colorModel = ColorModel::Mono;
    o.shades = shades;
    o.dither = false;
    Canvas c(128, 64);
    ViewSetup view = perspectiveView(128, 64);
    view.left = -1, view.right = 1, view.bottom = -0.25f, view.top = 0.25f;
    view.uniformScaling = false;
    render(c, o, {&q}, &view, {}, lights);
    c.dump("raster_mono_" + std::to_string(shades));
    std::set<uint32_t> greys = c.distinct();
    for (uint32_t p : greys) EXPECT_TRUE(((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF)) << std::hex << p;
    EXPECT_EQ(greys.size(), shades) << shades;
  }
}

// The common case (depth less-equal with writes, or no depth test) has a path that fills
// several pixels at once; the general path must give the very same picture.
TEST(RasterShades, DitherMixesNeighbouringShades) {
  Quad q(0, 0, 5, 3, {0.5f, 0.5f, 0.5f});
  RasterOptions o = unlit();
  o.shades = 2;
  Canvas plain(32, 32), dithered(32, 32);
  render(plain, o, {&q});
  o.dither = true;
  render(dithered, o, {&q});
  EXPECT_EQ(plain.distinct().size(), 1u);
  int white = dithered.count(0xFFFFFF), black = dithered.count(kBlack);
  EXPECT_GT(white, 400);
  EXPECT_GT(black, 400);
  EXPECT_NE(dithered.at(0, 0), dithered.at(1, 0));  // ordered: neighbours alternate
}

}  // namespace
}  // namespace rm::raster
