#include "platform/sys/polygon_region.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 29;

// A point at twice its coordinates, so that pixel centres are whole numbers.
struct Doubled {
    std::int64_t x, y;
};

Doubled Double(const TPolygonPoint& p)
{
    return {2 * std::clamp<std::int64_t>(p.X, -kCoordinateLimit, kCoordinateLimit),
            2 * std::clamp<std::int64_t>(p.Y, -kCoordinateLimit, kCoordinateLimit)};
}

// Twice the signed area of the triangle (a, b, p): positive when p lies left of the line from
// a to b in y-up terms (right of it on a y-down screen), zero on the line.
std::int64_t Side(Doubled a, Doubled b, Doubled p) { return (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y); }

}  // namespace

bool PolygonRegionContains(std::span<const TPolygonPoint> polygon, int x, int y)
{
    if (polygon.size() < 3)
        return false;
    const Doubled corner = Double({x, y});
    const Doubled p{corner.x + 1, corner.y + 1};  // the pixel's centre
    // Winding number by signed crossings of the horizontal ray from p towards +x (Sunday's
    // method): an edge crossing upwards with p on its left counts +1, downwards with p on its
    // right counts -1. Each edge's span in y is half-open, so a vertex is crossed once.
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Doubled a = Double(polygon[i]);
        const Doubled b = Double(polygon[(i + 1) % polygon.size()]);
        if (a.y <= p.y) {
            if (b.y > p.y && Side(a, b, p) > 0)
                ++winding;
        } else if (b.y <= p.y && Side(a, b, p) < 0) {
            --winding;
        }
    }
    return winding != 0;
}
