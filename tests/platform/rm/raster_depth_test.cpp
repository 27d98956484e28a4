// The rasterizer on its own: plain structs in, pixels out. Depth.
#include <gtest/gtest.h>

#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterDepth, NearerQuadWinsWhateverTheOrderAndReversedFunctionShowsTheFarther) {
  Quad red(0, 0, 5, 1, {1, 0, 0}), green(0, 0, 10, 3, {0, 1, 0});
  struct Case {
    DepthFunc func;
    uint32_t expected;
  } cases[] = {{DepthFunc::LessEqual, kRed}, {DepthFunc::Less, kRed}, {DepthFunc::GreaterEqual, kGreen},
               {DepthFunc::Greater, kGreen}};
  for (const Case& c : cases)
    for (bool redFirst : {true, false}) {
      Canvas canvas(64, 64);
      RasterOptions o = unlit();
      o.depthFunc = c.func;
      if (redFirst) {
        render(canvas, o, {&red, &green});
      } else {
        render(canvas, o, {&green, &red});
      }
      EXPECT_EQ(canvas.at(32, 32), c.expected) << static_cast<int>(c.func) << " redFirst " << redFirst;
    }
}

TEST(RasterDepth, DisabledTestOrWriteLetsLaterQuadsOverdraw) {
  Quad red(0, 0, 5, 1, {1, 0, 0}), green(0, 0, 10, 3, {0, 1, 0}), blue(0, 0, 20, 3, {0, 0, 1});
  Canvas off(64, 64);
  RasterOptions o = unlit();
  o.depthTest = false;
  render(off, o, {&red, &green});
  EXPECT_EQ(off.at(32, 32), kGreen);

  // Without depth writes the red quad leaves the far plane in the buffer: blue behind it wins.
  Canvas noWrite(64, 64);
  o = unlit();
  o.depthWrite = false;
  render(noWrite, o, {&red, &blue});
  EXPECT_EQ(noWrite.at(32, 32), kBlue);
}

}  // namespace
}  // namespace rm::raster
