#pragma once
// Which layer a drag across a sticker of the cube turns, and which way round. Plain geometry on
// screen vectors: the caller measures where the sticker is, how the cube's axes appear on the
// screen and how far the pointer went.

#include "app/turn_table.h"

// A displacement on the screen, in device pixels (x to the right, y downwards).
struct TScreenVector {
    double X = 0;
    double Y = 0;
};

// The shortest drag, in device pixels, that turns a layer on a screen of that device pixel
// ratio: a few logical pixels, so that a click that wobbles turns nothing.
double MinDragDistance(double devicePixelRatio);
// Whether a drag of `drag` device pixels is long enough to turn a layer.
bool IsLongEnough(TScreenVector drag, double devicePixelRatio);

// A sticker: the face of a cubie that lies on the outside of the cube.
struct TSticker {
    int Cubie[3] = {0, 0, 0};       // the cubie's x, y, z on the grid {-2, 0, 2}, cube centre coordinates
    TTurnAxis Face = TTurnAxis::X;  // the axis the sticker faces along
    int FaceSign = 1;               // +1: it faces the axis' positive direction, -1 the negative one
};

// A sticker as seen in one viewport: where it is and how a unit step along each of the cube's
// X, Y and Z axes moves on the screen there.
struct TDragSticker {
    TSticker Sticker;
    TScreenVector Axes[3];
};

// A quarter turn chosen by a drag: Turn 1 to 9 and Direction +1 (the way its button turns it)
// or -1 (the other way round); Turn 0 when the drag turns nothing.
struct TDragTurn {
    int Turn = 0;
    int Direction = 0;
    friend bool operator==(const TDragTurn&, const TDragTurn&) = default;
};

// The turn a drag of the sticker makes. Of the two cube axes that lie in the sticker's face, the
// one whose screen direction is nearer to the drag's (either way along it) is the way the
// sticker moves; the layer through the sticker's cubie that turns about the third axis turns,
// the way round that carries the sticker along the drag.
TDragTurn DragTurn(const TDragSticker& sticker, TScreenVector drag);
