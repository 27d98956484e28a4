/*
 * Converts between logical and physical pixels. Edges are scaled and rounded to the nearest pixel,
 * points are rounded down, and the inverse covers a physical area by flooring its start and
 * ceiling its end. Each result passes through a saturating int conversion, so huge values clamp
 * rather than overflow.
 */
#include "platform/ui/device_pixels.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace {
// A scaled coordinate as an int, saturated (positions far outside any screen stay ordered).
int ToInt(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // The negated comparisons send a NaN, which fails both, to the int minimum.
    if (!(value > low)) return std::numeric_limits<int>::min();
    if (!(value < high)) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
}  // namespace

double PixelRatio(const QWidget* widget) { return widget ? widget->devicePixelRatioF() : 1.0; }

int PhysicalEdge(int logical, double ratio) { return ToInt(std::floor(logical * ratio + 0.5)); }

QRect PhysicalRect(const QRect& logical, double ratio)
{
    const int left = PhysicalEdge(logical.left(), ratio);
    const int top = PhysicalEdge(logical.top(), ratio);
    // Right and bottom are the exclusive edges (left + width), so rectangles that meet still meet:
    // at ratio 1.5, logical 0..10 and 10..20 become 0..15 and 15..30.
    const int right = PhysicalEdge(logical.left() + logical.width(), ratio);
    const int bottom = PhysicalEdge(logical.top() + logical.height(), ratio);
    return QRect(left, top, right - left, bottom - top);
}

QRect LogicalRect(const QRect& physical, double ratio)
{
    if (physical.isEmpty() || !(ratio > 0.0)) return {};
    const int left = ToInt(std::floor(physical.left() / ratio));
    const int top = ToInt(std::floor(physical.top() / ratio));
    const int right = ToInt(std::ceil((physical.left() + physical.width()) / ratio));
    const int bottom = ToInt(std::ceil((physical.top() + physical.height()) / ratio));
    return QRect(left, top, right - left, bottom - top);
}

QPoint PhysicalPoint(const QPointF& logical, double ratio)
{
    return QPoint(ToInt(std::floor(logical.x() * ratio)), ToInt(std::floor(logical.y() * ratio)));
}

QPoint PhysicalPoint(const QWidget* widget, const QPointF& logical)
{
    return PhysicalPoint(logical, PixelRatio(widget));
}
