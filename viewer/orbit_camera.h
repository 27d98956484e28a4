#pragma once
// Moving a camera frame around a scene: turning it about a point, moving it nearer or
// farther, and sliding it sideways. Positions and directions are in the coordinates of the
// camera's parent (the scene root).

#include "platform/rm/interface/rm.h"

// Turns the camera about centre by yaw radians about its own up axis, then pitch radians
// about its own right axis; it keeps facing the same way relative to the centre.
void OrbitCamera(IDirect3DRMFrame* camera, const D3DVECTOR& centre, D3DVALUE yaw, D3DVALUE pitch);

// Moves the camera along the line to centre so that its distance becomes the old one times
// factor (never nearer than a thousandth of reach). The viewport's back plane grows, when it
// must, so that a scene of reach around the centre stays inside it.
void DollyCamera(IDirect3DRMFrame* camera, IDirect3DRMViewport* viewport, const D3DVECTOR& centre,
    D3DVALUE factor, D3DVALUE reach);

// Moves the camera by right and up along its own axes.
void PanCamera(IDirect3DRMFrame* camera, D3DVALUE right, D3DVALUE up);

// The scene units that one pixel of the viewport spans at the centre's distance.
D3DVALUE UnitsPerPixel(IDirect3DRMFrame* camera, IDirect3DRMViewport* viewport, const D3DVECTOR& centre);
