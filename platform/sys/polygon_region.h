#pragma once
// Point-in-polygon test of a polygon region filled with the non-zero winding rule, as the
// window system's polygon regions work: a pixel belongs to the region when its centre
// (x + 0.5, y + 0.5) has a non-zero winding number about the polygon's outline.
// A pixel centre exactly on an edge (only slanted edges can pass through one) belongs to the
// region lying on the edge's +x side, so of two regions sharing an edge exactly one holds it.

#include <span>

struct TPolygonPoint {
    int X = 0, Y = 0;
};

// Coordinates beyond +-2^29 are clamped to that (far beyond any screen), so the arithmetic
// never overflows. Fewer than three points make an empty region.
bool PolygonRegionContains(std::span<const TPolygonPoint> polygon, int x, int y);
