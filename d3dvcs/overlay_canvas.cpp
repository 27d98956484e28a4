#include "d3dvcs/overlay_canvas.h"

#include "d3dvcs/vport.h"

#include <QPainter>

TCanvas::TCanvas(TVport* control)
    : Font(control ? control->font() : QFont(),
           control ? control->palette().color(QPalette::WindowText) : QColor(Qt::black)),
      FControl(control)
{
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = FPenPos;
    FPenPos = QPoint(x, y);
    if (!FControl || FControl->OverlayLayer().isNull()) return;
    QPainter painter(&FControl->OverlayLayer());
    painter.setPen(Pen);
    painter.drawLine(from, FPenPos);
    painter.end();
    FControl->update();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (!FControl || FControl->OverlayLayer().isNull()) return;
    QPainter painter(&FControl->OverlayLayer());
    painter.setFont(Font);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Brush);
    painter.setPen(Font.Color);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.end();
    FControl->update();
}
