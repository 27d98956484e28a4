/*
 * Draws lines and text for a viewport control's canvas straight into the control's overlay image,
 * then asks the control to show the change. Coordinates arrive in physical pixels and are divided
 * by the layer's pixel ratio, because the painter on the image works in logical pixels.
 */
#include "d3dvcs/overlay_canvas.h"

#include "d3dvcs/vport.h"

#include <QPainter>

TCanvas::TCanvas(TVport* control)
    : Font(control ? control->font() : QFont(),
           control ? control->palette().color(QPalette::WindowText) : QColor(Qt::black)),
      FControl(control)
{
}

namespace {
// A position on the canvas (the control's physical pixels, as points are projected) on the
// overlay layer, whose painter works in logical pixels.
QPointF OnLayer(const QImage& layer, const QPoint& at) { return QPointF(at) / layer.devicePixelRatio(); }
}  // namespace

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = FPenPos;
    FPenPos = QPoint(x, y);
    // The pen moves even without a control or a layer, so a later LineTo starts from this point.
    if (!FControl) return;
    QImage& layer = FControl->OverlayLayer();
    if (layer.isNull()) return;
    QPainter painter(&layer);
    painter.setPen(Pen);
    painter.drawLine(OnLayer(layer, from), OnLayer(layer, FPenPos));
    painter.end();
    FControl->ShowOverlayChange();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (!FControl) return;
    QImage& layer = FControl->OverlayLayer();
    if (layer.isNull()) return;
    QPainter painter(&layer);
    painter.setFont(Font);
    const QFontMetricsF metrics(painter.font(), &layer);
    const QPointF at = OnLayer(layer, QPoint(x, y));
    // The text's box, sized by its advance and the font's line height, is filled with Brush first
    // so the text stands out over the scene.
    painter.fillRect(QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height())), Brush);
    painter.setPen(Font.Color);
    painter.drawText(at + QPointF(0, metrics.ascent()), text);
    painter.end();
    FControl->ShowOverlayChange();
}
