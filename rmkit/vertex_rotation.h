#pragma once
// Turning a mesh builder's vertices about an axis through the origin.

#include "platform/rm/interface/meshbuilder.h"

// Turns every vertex of builder by theta radians about the axis (ax, ay, az), in the sense of
// frame rotations, keeping each vertex's distance from the origin. Nothing happens for a null
// builder, or when ax + ay + az and theta are both 0. A vertex at the origin stays there; a
// vertex that cannot be turned (a zero axis) is a broken invariant: it is left where it was
// with a trace line (module "_Rotate").
void RotateBuilderVertices(IDirect3DRMMeshBuilder* builder, D3DVALUE ax, D3DVALUE ay, D3DVALUE az, D3DVALUE theta);
