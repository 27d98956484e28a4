#pragma once
// Finding the sticker of the cube under a point of a viewport.

#include "app/drag_turn.h"

struct IDirect3DRMFrame;
struct IDirect3DRMViewport;

// The sticker nearest to the viewer under pixel (x, y) of `viewport` (device pixels from the
// top-left corner of its rectangle), among the cubies that are children of the frames
// `holders` (the cube centre, and the handle frame that keeps the layer turned last).
// `cubeCenter` gives the coordinates of the answer. False when the point lies on no cubie, or
// on a cubie's inner face (seen through a gap between cubies). Meant for a cube at rest: its
// cubies stand on the grid.
bool PickSticker(IDirect3DRMViewport* viewport, IDirect3DRMFrame* cubeCenter,
                 IDirect3DRMFrame* const* holders, int holderCount, int x, int y, TSticker& sticker);
