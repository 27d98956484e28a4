/*
 * Draws bevel edges as nested one-pixel rings, each shrinking the rectangle by a pixel on every
 * side. The bevel control draws a lowered ring and then a raised ring just inside it, which gives
 * it its etched look.
 */
#include "platform/ui/bevel.h"

#include <QPainter>
#include <QPalette>

QRect DrawBevel(QPainter& painter, const QRect& rect, TBevelCut cut, const QPalette& palette, int width)
{
    if (cut == TBevelCut::bvNone || width <= 0) return rect;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = cut == TBevelCut::bvRaised ? light : dark;
    const QColor bottomRight = cut == TBevelCut::bvRaised ? dark : light;
    QRect r = rect;
    // The loop stops early once the rectangle is one pixel wide or high. With a width of 2, the
    // rectangle (0,0,10,10) becomes (2,2,6,6).
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

TBevel::TBevel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = DrawBevel(painter, rect(), TBevelCut::bvLowered, palette());
    DrawBevel(painter, inside, TBevelCut::bvRaised, palette());
}
