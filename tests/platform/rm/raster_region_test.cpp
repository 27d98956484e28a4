// The rasterizer on its own: plain structs in, pixels out. Region.
#include <gtest/gtest.h>

#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterRegion, BandsFollowAnOutlineWithinExactTopAndBottom) {
  // Whole bands of eight rows, except the first and last rows of the region, which are exact.
  BandRegion region;
  region.add({10, 3, 20, 9});   // rows 3..8: bands 0 and 1
  region.add({30, 9, 40, 12});  // band 1 again: its extent grows to 10..40
  region.add({0, 30, 5, 31});   // a band further down, with empty bands between
  std::vector<PixelRect> rects;
  region.forEachRect([&](const PixelRect& r) { rects.push_back(r); });
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ((std::vector<int>{rects[0].left, rects[0].top, rects[0].right, rects[0].bottom}),
            (std::vector<int>{10, 3, 20, 8}));
  EXPECT_EQ((std::vector<int>{rects[1].left, rects[1].top, rects[1].right, rects[1].bottom}),
            (std::vector<int>{10, 8, 40, 16}));
  EXPECT_EQ((std::vector<int>{rects[2].left, rects[2].top, rects[2].right, rects[2].bottom}),
            (std::vector<int>{0, 24, 5, 31}));
  const PixelRect b = region.clippedTo({12, 4, 35, 100}).bounds();
  EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{12, 4, 35, 16}));
  EXPECT_TRUE(region.clippedTo({50, 0, 60, 40}).empty());
  EXPECT_TRUE(region.meets({39, 11, 45, 20}));    // the last column of band 1
  EXPECT_FALSE(region.meets({40, 0, 45, 40}));    // right of every band
  EXPECT_FALSE(region.meets({0, 16, 100, 24}));   // the empty band between
  EXPECT_FALSE(region.meets({0, 0, 100, 3}));     // above the first row
  EXPECT_TRUE(region.meets(BandRegion({35, 10, 50, 11})));
  EXPECT_FALSE(region.meets(BandRegion({0, 16, 100, 24})));
}

}  // namespace
}  // namespace rm::raster
