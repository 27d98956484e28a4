// Pixels inside a polygon region filled with the non-zero winding rule.
#include "platform/sys/polygon_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Polygon = std::vector<TPolygonPoint>;

struct RegionCase {
    const char* what;
    Polygon polygon;
    int x, y;
    bool inside;
};

const Polygon kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Polygon kSquareOtherWay{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
// A five-pointed star drawn in one stroke: its centre is wound twice, its points once.
const Polygon kStar{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
// A square wound around twice: every inner pixel has winding number 2.
const Polygon kTwice{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Two squares of opposite winding that overlap in [5, 10) x [0, 10): their windings cancel there.
const Polygon kCancelling{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}, {5, 10}, {15, 10}, {15, 0}, {5, 0}};

const RegionCase kCases[] = {
    {"square: first pixel", kSquare, 0, 0, true},
    {"square: last pixel", kSquare, 9, 9, true},
    {"square: pixel right of the right edge", kSquare, 10, 5, false},
    {"square: pixel below the bottom edge", kSquare, 5, 10, false},
    {"square: left of it", kSquare, -1, 5, false},
    {"square wound the other way", kSquareOtherWay, 5, 5, true},
    {"star: centre, winding 2 (the even-odd rule would leave it out)", kStar, 50, 50, true},
    {"star: a point of it", kStar, 50, 10, true},
    {"star: between two points", kStar, 80, 20, false},
    {"wound twice", kTwice, 5, 5, true},
    {"opposite windings cancel", kCancelling, 7, 5, false},
    {"where only one of the opposite squares lies", kCancelling, 2, 5, true},
    {"two points make no region", {{0, 0}, {10, 10}}, 3, 3, false},
    {"collinear points make no region", {{0, 0}, {5, 5}, {10, 10}}, 2, 2, false},
    {"coordinates far off screen are clamped, not overflowed",
     {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000}, {-2000000000, 2000000000}},
     123, -456, true},
};

TEST(PolygonRegionTest, PixelsInsideByTheNonZeroWindingRule)
{
    for (const RegionCase& c : kCases)
        EXPECT_EQ(PolygonRegionContains(c.polygon, c.x, c.y), c.inside) << c.what;
}

TEST(PolygonRegionTest, APixelOnASharedSlantedEdgeBelongsToExactlyOneRegion)
{
    // Two triangles split the square [0, 4) x [0, 4) along its diagonal from (4, 0) to (0, 4):
    // every pixel of the square lies in exactly one of them.
    const Polygon upperLeft{{0, 0}, {4, 0}, {0, 4}};
    const Polygon lowerRight{{4, 0}, {4, 4}, {0, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_NE(PolygonRegionContains(upperLeft, x, y), PolygonRegionContains(lowerRight, x, y))
                << x << "," << y;
}

}  // namespace
