#pragma once
// The face of a cubie under a point of a viewport.

struct IDirect3DRMFace;
struct IDirect3DRMFaceArray;
struct IDirect3DRMFrame;
struct IDirect3DRMViewport;

// Of `faces`, whose vertices are in `frame`'s coordinates, the face under device pixel (x, y)
// of `viewport` that lies nearest to the viewer, with one reference the caller releases; null
// when none is.
IDirect3DRMFace* PickCubieFace(IDirect3DRMViewport* viewport, IDirect3DRMFrame* frame, IDirect3DRMFaceArray* faces,
                               int x, int y);
