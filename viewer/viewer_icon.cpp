/*
 * Draws the viewer's window icon at several pixel sizes. DrawSolid paints on a transparent square
 * pixmap that is scaled so the shapes always use a 64-unit grid: a dark rounded backdrop, then two
 * shaded triangles that share an edge, with one of them outlined in yellow. MakeViewerIcon puts
 * one pixmap per size into a QIcon, which picks among them for each use.
 */
#include "viewer/viewer_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

// The icon's shapes on a 64 x 64 grid, as in the SVG file.
QPixmap DrawSolid(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the scale is 0.25, so the backdrop's 60-unit square becomes 15 pixels.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(46, 50, 58));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    const QPointF top(32, 9), left(11, 44), right(53, 44), front(30, 55);
    const auto face = [&](std::initializer_list<QPointF> corners, const QColor& colour) {
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF(corners));
    };
    face({ top, left, front }, QColor(70, 130, 200));
    face({ top, front, right }, QColor(40, 90, 160));
    QPen outline(QColor(255, 214, 0), 3);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF({ top, front, right }));
    return pixmap;
}

} // namespace

QIcon MakeViewerIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48, 64, 96 })
        icon.addPixmap(DrawSolid(size));
    return icon;
}
