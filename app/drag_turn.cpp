#include "app/drag_turn.h"

#include <cmath>

namespace {

// Logical pixels a drag must cover before it turns a layer.
constexpr double kMinDragLogicalPixels = 5.0;

int Index(TTurnAxis axis) { return static_cast<int>(axis); }

double Dot(TScreenVector a, TScreenVector b) { return a.X * b.X + a.Y * b.Y; }
double Length(TScreenVector v) { return std::hypot(v.X, v.Y); }

// How closely a drag follows a screen direction, either way along it: the cosine of the angle
// between the two lines, 0 for an axis that points at the viewer and shows no length.
double Alignment(TScreenVector direction, TScreenVector drag)
{
    const double length = Length(direction) * Length(drag);
    return length > 0 ? std::abs(Dot(direction, drag)) / length : 0.0;
}

// For two different axes a and b (0, 1, 2 for X, Y, Z) and c the third: the sign with which
// e_a x e_b = +-e_c, +1 when (a, b, c) is X, Y, Z or one of its rotations.
int Parity(int a, int b) { return (b - a + 3) % 3 == 1 ? 1 : -1; }

}  // namespace

double MinDragDistance(double devicePixelRatio)
{
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return kMinDragLogicalPixels * ratio;
}

bool IsLongEnough(TScreenVector drag, double devicePixelRatio)
{
    return Length(drag) >= MinDragDistance(devicePixelRatio);
}

TDragTurn DragTurn(const TDragSticker& sticker, TScreenVector drag)
{
    const int face = Index(sticker.Sticker.Face);
    const int first = (face + 1) % 3;
    const int second = (face + 2) % 3;
    const double firstAlignment = Alignment(sticker.Axes[first], drag);
    const double secondAlignment = Alignment(sticker.Axes[second], drag);
    if (!(firstAlignment > 0 || secondAlignment > 0)) return {};  // no drag, or no axis in sight
    const int along = firstAlignment >= secondAlignment ? first : second;  // the way the sticker moves
    const int about = along == first ? second : first;                     // the axis the layer turns about

    const int turn =
        TurnOfLayer(static_cast<TTurnAxis>(about), static_cast<float>(sticker.Sticker.Cubie[about]));
    if (turn == 0) return {};
    // A positive turn about an axis w carries a point r along w x r (it turns +X towards +Y
    // about Z). The sticker's point lies out along its face normal n, so it moves along
    // w x n = FaceSign * Parity(w, face) * e_along.
    const int moves = sticker.Sticker.FaceSign * Parity(about, face);
    const int dragged = Dot(sticker.Axes[along], drag) > 0 ? 1 : -1;
    return {turn, moves * dragged};
}
