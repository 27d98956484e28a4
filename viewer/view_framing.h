#pragma once
// Framing a scene in a viewport: the scene's box read without copying its meshes; the camera
// placed so that the box fills most of the view from one of eight directions, the scene's up
// (+y) kept pointing up wherever the direction allows; and the front and back clipping planes
// set from the scene's size and the camera's distance, so that scenes from a tenth of a
// millimetre to a thousand kilometres across are seen whole and can be approached. The
// functions take the scene and the viewport only: any program that shows a scene (the
// viewer's window, a picture rendered from the command line) frames it the same way.

#include "platform/rm/interface/rm.h"

struct TSceneExtent {
    D3DRMBOX Box {}; // in the coordinates of the parent of the scene's root (the camera's)
    D3DVECTOR Centre {};
    D3DVALUE Reach = 1; // half the box's diagonal, never 0
    bool Empty = true; // no vertex
};

// The extent of root's meshes in its parent's coordinates (root's own when it has none).
TSceneExtent MeasureScene(IDirect3DRMFrame* root);

// The share of the view's limiting side that the scene's box is fitted to.
constexpr D3DVALUE kFramedFill = 0.9f;

// Turns the viewport's camera to view kind 1..8 (the directions of the toolkit's FitCamera:
// 8 the front, looking along +z; 4 the back; 2 and 6 the sides; 3 from above and 7 from below;
// 1 and 5 along the box's diagonal) with the scene's up on the screen's up (+z for the views
// from above and below), and moves it back until the box's corners fill kFramedFill of the
// view's limiting side. A flat scene that a direction would show edge-on (a plane in x-z seen
// from the front) is seen from 45 degrees above (or beside) it instead. The clipping planes
// follow (FitDepthPlanes). A camera without a parent is not moved.
void FrameScene(IDirect3DRMViewport* viewport, const TSceneExtent& scene, int kind);

// Sets the viewport's front and back planes around the scene as seen from the camera where it
// stands: the back plane just behind the farthest point of the scene's bounding sphere, the
// front just before its nearest (a small share of the back when the camera is inside it). The
// field is scaled with the front plane, so the angle of view stays.
void FitDepthPlanes(IDirect3DRMViewport* viewport, const TSceneExtent& scene);
