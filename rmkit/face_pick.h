#pragma once
// Picking: which face lies under a point of a viewport, nearest to the viewer.
//
// Points are in the viewport's pixels, from the top-left corner of its rectangle (device
// pixels, not logical ones on a high-density screen). A face is under the point when the
// pixel lies in the polygon of its corners' screen points (truncated to whole pixels, filled
// with the non-zero winding rule); its depth there is that of the plane through its first
// three corners in screen space (0 at the front plane, 1 at the back plane). Faces of fewer
// than three corners are never picked; of faces at the same depth the first one found wins.
// A corner whose position or transform cannot be had is a broken invariant: the face is
// skipped with a trace line (module "_SelFace").

#include "platform/rm/interface/frame.h"
#include "platform/rm/interface/meshbuilder.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/viewport.h"

#include <cfloat>

// Among faces, whose vertices are in frame's coordinates, the one under (x, y) nearest to the
// viewer, with one reference the caller releases; null when none lies under the point or when
// the viewport, frame or array is null or the array empty.
IDirect3DRMFace* PickFace(IDirect3DRMViewport* viewport, IDirect3DRMFrame* frame, IDirect3DRMFaceArray* faces, int x,
                          int y);

// What PickFaceInFrame found: the face and where it belongs.
struct TFacePick {
    rm::RefPtr<IDirect3DRMFace> Face;            // null when nothing lies under the point
    rm::RefPtr<IDirect3DRMFrame> Frame;          // the frame that shows the face's builder
    rm::RefPtr<IDirect3DRMMeshBuilder> Builder;  // the builder that holds the face
    DWORD FaceIndex = 0;                         // the face's index among the builder's faces
    float Depth = FLT_MAX;                       // screen depth of the face's plane under the point
};

// PickFace over the faces of every mesh builder that root or a frame below it shows, each
// builder's faces in the coordinates of the frame showing it (a builder shown by two frames is
// looked at in both). Frames are visited root first, then each child's subtree in order.
TFacePick PickFaceInFrame(IDirect3DRMViewport* viewport, IDirect3DRMFrame* root, int x, int y);
