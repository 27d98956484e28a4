// Logical to physical pixels: rectangles land where Qt fills them at the same ratio, neighbours
// meet without a gap, and a position falls in the physical pixel under it.
#include "platform/ui/device_pixels.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// The columns (or rows) Qt fills for a logical rectangle on an image of device pixel ratio
// `ratio`, as [first, last + 1).
QRect FilledByQt(const QRect& logical, double ratio)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(logical, Qt::black);
    }
    QRect filled;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0)) filled |= QRect(x, y, 1, 1);
    return filled;
}

TEST(PhysicalPixels, RectanglesLieWhereQtFillsThemAndNeighboursMeet)
{
    for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        // A row of neighbours of odd and even places and widths, as aligned controls stand.
        int left = 1;
        int previousRight = PhysicalEdge(left, ratio);
        for (int width : {3, 5, 2, 7, 1, 4}) {
            const QRect logical(left, 3, width, 5);
            const QRect physical = PhysicalRect(logical, ratio);
            EXPECT_EQ(physical, FilledByQt(logical, ratio)) << ratio << " at " << left << " width " << width;
            EXPECT_EQ(physical.left(), previousRight) << ratio << " at " << left;
            previousRight = physical.left() + physical.width();
            left += width;
        }
    }
}

TEST(PhysicalPixels, ALogicalCoverOfAPhysicalAreaRepaintsAllOfIt)
{
    for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
        for (const QRect& physical : {QRect(0, 0, 1, 1), QRect(3, 5, 7, 2), QRect(301, 2, 1, 450), QRect(10, 10, 64, 48)}) {
            const QRect logical = LogicalRect(physical, ratio);
            EXPECT_TRUE(PhysicalRect(logical, ratio).contains(physical)) << ratio;
            // At most one logical pixel more than the area's own width and height.
            EXPECT_LE(logical.width(), std::ceil(physical.width() / ratio) + 1) << ratio;
            EXPECT_LE(logical.height(), std::ceil(physical.height() / ratio) + 1) << ratio;
        }
    EXPECT_TRUE(LogicalRect(QRect(), 2.0).isEmpty());
}

TEST(PhysicalPixels, APositionFallsInThePhysicalPixelUnderIt)
{
    EXPECT_EQ(PhysicalPoint(QPointF(30, 40), 1.0), QPoint(30, 40));
    EXPECT_EQ(PhysicalPoint(QPointF(30, 40), 2.0), QPoint(60, 80));
    EXPECT_EQ(PhysicalPoint(QPointF(30.5, 40.75), 2.0), QPoint(61, 81));
    // Physical pixel 3 of a 1.5 screen is at logical 2; pixel 4 at 2.67.
    EXPECT_EQ(PhysicalPoint(QPointF(2.0, 4.0 / 1.5), 1.5), QPoint(3, 4));
    EXPECT_EQ(PhysicalPoint(QPointF(-0.25, -1.0), 2.0), QPoint(-1, -2));
    EXPECT_EQ(PhysicalPoint(QPointF(1e12, -1e12), 2.0), QPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(PixelRatio(nullptr), 1.0);
}

}  // namespace
