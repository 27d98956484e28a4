#pragma once
// Bevels of panels and status-bar panels: a raised or lowered one-pixel edge; and the bevel
// control, a lowered frame drawn around a group of controls that stand on the same parent.

#include <QRect>
#include <QWidget>

class QPainter;
class QPalette;

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// Draws the edge inside `rect` and returns the rectangle within it.
QRect DrawBevel(QPainter& painter, const QRect& rect, TBevelCut cut, const QPalette& palette, int width = 1);

// A lowered, etched box over its whole area. It only paints: mouse input passes through to
// the controls it frames, and it takes no focus.
class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
