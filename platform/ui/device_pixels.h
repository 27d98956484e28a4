#pragma once
// Logical and physical pixels on high-density screens. Layout figures (positions and sizes of
// widgets, mouse positions in Qt's events) are logical pixels that Qt scales by the widget's
// device pixel ratio; the 3D layer (device, viewports, picking, input bindings) works in the
// screen's physical pixels. An edge at logical x lies at physical round(x * ratio), as Qt fills
// a widget's rectangle, so rectangles that meet in logical pixels meet in physical ones too.

#include <QPoint>
#include <QRect>

class QWidget;

// The device pixel ratio of the screen the widget is on (1 for a null widget).
double PixelRatio(const QWidget* widget);

// The physical edge of logical edge `logical`.
int PhysicalEdge(int logical, double ratio);
// A logical rectangle in physical pixels, each edge rounded as PhysicalEdge.
QRect PhysicalRect(const QRect& logical, double ratio);
// The smallest logical rectangle that covers a physical one (for repainting a physical area).
QRect LogicalRect(const QRect& physical, double ratio);
// The physical pixel under a logical position (of a mouse event, say): its coordinates scaled
// and rounded down.
QPoint PhysicalPoint(const QPointF& logical, double ratio);
// The same in the coordinates of `widget`, at its ratio.
QPoint PhysicalPoint(const QWidget* widget, const QPointF& logical);
