#pragma once
// A viewport control's own canvas: pen position, lines and text drawn over the rendered scene,
// with the control's top-left corner as the origin and clipped to the control. The drawing goes
// into the control's overlay layer, which stays on screen until the view shows its next frame.
// Positions are the control's physical pixels, as the 3D layer projects points; pen widths and
// fonts are scaled by the screen's pixel ratio as everywhere in the forms.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QString>

class TVport;

// A font with its colour, as a canvas holds it: text is written in Color.
class TFont : public QFont {
public:
    TFont() = default;
    TFont(const QFont& font, const QColor& color) : QFont(font), Color(color) {}
    QColor Color{Qt::black};
};

class TCanvas {
public:
    // The canvas of `control`, with the control's font and text colour; a null control draws
    // nothing.
    explicit TCanvas(TVport* control);

    QPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y) { FPenPos = QPoint(x, y); }
    // Draws a line from the pen to (x, y) with Pen and moves the pen there.
    void LineTo(int x, int y);
    // Writes text with its top-left corner at (x, y) in Font and its colour, on Brush.
    void TextOut(int x, int y, const QString& text);

    QPen Pen{Qt::black};
    TFont Font;
    QBrush Brush{Qt::white};

private:
    QPointer<TVport> FControl;
    QPoint FPenPos;
};
