#pragma once
// Placing a viewport's camera so that a box (of a frame hierarchy or a mesh builder) fills the
// view: from one of eight standard directions or along a given one.
//
// View kinds of FitCamera (direction = the camera's z axis, up = its y axis, both in the
// coordinates of the camera's parent frame):
//   1 smallest corner minus largest corner, up (0, 0, 1)
//   2 (-1, 0, 0), up (0, 0, 1)      6 (1, 0, 0), up (0, 0, 1)
//   3 (0, -1, 0), up (0, 0, 1)      7 (0, 1, 0), up (0, 0, 1)
//   4 (0, 0, -1), up (0, -1, 0)     8 (0, 0, 1), up (0, 1, 0)
//   5 largest corner minus smallest corner, up (0, 0, 1)
// Any other kind (0 among them) leaves the camera's orientation and only moves it.

#include "platform/rm/interface/frame.h"
#include "platform/rm/interface/meshbuilder.h"
#include "platform/rm/interface/viewport.h"

#include <cstdint>

// The bounding box of the frame's hierarchy in the frame's own coordinates. A null frame or
// box gives D3DRMERR_BADVALUE; a failure of the gathering is returned as it came.
HRESULT GetFrameBox(IDirect3DRMFrame* frame, D3DRMBOX* box);

// Sets the viewport up for the box (the corners in the coordinates of the camera's parent):
// with the box's diagonal as its size (1 for an empty box), the camera stands on the box's
// centre and steps back along its viewing axis by size plus the distance at which a sphere of
// the box's size fills the field, but never nearer than the front plane, so that no part of
// the box is cut away by it. The back plane grows to take the box in; an orthographic view
// gets a field of half the size. A camera without a parent frame is not moved.
// Nothing happens for a null box or viewport.
void FitCamera(const D3DRMBOX* box, IDirect3DRMViewport* viewport, std::int8_t kind);

// The same, the camera always turned to look along (dx, dy, dz) * -size with up (ux, uy, uz).
void FitCameraAlong(const D3DRMBOX* box, IDirect3DRMViewport* viewport, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz,
                    D3DVALUE ux, D3DVALUE uy, D3DVALUE uz);

// FitCamera on the frame's box, its corners taken to world coordinates.
void FitCameraToFrame(IDirect3DRMFrame* frame, IDirect3DRMViewport* viewport, std::int8_t kind);
// FitCameraAlong on the frame's box in the frame's own coordinates.
void FitCameraToFrameAlong(IDirect3DRMFrame* frame, IDirect3DRMViewport* viewport, D3DVALUE dx, D3DVALUE dy,
                           D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz);
// FitCamera on the builder's box.
void FitCameraToBuilder(IDirect3DRMMeshBuilder* builder, IDirect3DRMViewport* viewport, std::int8_t kind);
