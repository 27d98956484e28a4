/*
 * Implements the panel. Its setters store a property and repaint, and bevel changes also reset the
 * contents margins. paintEvent draws the outer bevel, then the inner one, then the caption in the
 * rectangle they leave. A click is a left press followed by a left release inside the panel.
 * PerformClick raises the same Click for the accessibility press action.
 */
#include "platform/ui/panel.h"

#include "platform/ui/panel_accessible.h"

#include <QMouseEvent>
#include <QPainter>

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    InstallPanelAccessibility();
    UpdateMargins();
}

void TPanel::PerformClick()
{
    if (isEnabled()) emit Click(this);
}

void TPanel::UpdateMargins()
{
    // Aligned children sit inside the bevels.
    const int edge = (FBevelOuter != TBevelCut::bvNone) + (FBevelInner != TBevelCut::bvNone);
    // One pixel of margin for each bevel that is not bvNone: a raised outer bevel with no inner
    // one gives 1, and both bevels give 2.
    setContentsMargins(edge, edge, edge, edge);
}

void TPanel::SetCaption(const QString& caption)
{
    FCaption = caption;
    setAccessibleName(caption);
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    FBevelOuter = cut;
    UpdateMargins();
    update();
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    FBevelInner = cut;
    UpdateMargins();
    update();
}

void TPanel::SetAlignment(Qt::Alignment alignment)
{
    FAlignment = alignment;
    update();
}

void TPanel::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // Without auto-fill the widget paints no background, and the colour would not show.
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = DrawBevel(painter, rect(), FBevelOuter, palette());
    r = DrawBevel(painter, r, FBevelInner, palette());
    if (FCaption.isEmpty()) return;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(r, static_cast<int>(FAlignment) | Qt::TextSingleLine, FCaption);
}

void TPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) FPressed = true;
    QWidget::mousePressEvent(event);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(pos);
    // Any release ends the press; MouseUp is raised for every button and comes before Click.
    FPressed = false;
    emit MouseUp(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), pos.x(), pos.y());
    if (click) emit Click(this);
}
