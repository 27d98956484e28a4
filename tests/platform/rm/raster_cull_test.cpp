// The rasterizer on its own: plain structs in, pixels out. Cull.
#include <gtest/gtest.h>

#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterCull, WindingDecidesWhatIsDrawn) {
  Quad front(0, 0, 5, 1, {1, 0, 0});
  Quad back = front;  // same square wound the other way: its back faces the camera
  back.indices[1] = 2, back.indices[2] = 1, back.indices[4] = 3, back.indices[5] = 2;
  struct Case {
    CullMode cull;
    bool frontDrawn, backDrawn;
  } cases[] = {{CullMode::CounterClockwise, true, false}, {CullMode::Clockwise, false, true},
               {CullMode::None, true, true}};
  for (const Case& c : cases) {
    RasterOptions o = unlit();
    o.cull = c.cull;
    Canvas a(32, 32), b(32, 32);
    render(a, o, {&front});
    render(b, o, {&back});
    EXPECT_EQ(a.at(16, 16) == kRed, c.frontDrawn) << static_cast<int>(c.cull);
    EXPECT_EQ(b.at(16, 16) == kRed, c.backDrawn) << static_cast<int>(c.cull);
  }
}

}  // namespace
}  // namespace rm::raster
