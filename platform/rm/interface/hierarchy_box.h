#pragma once
// Beyond the interfaces: the box of a frame hierarchy's meshes read in place. A mesh builder's
// AddFrame followed by GetBox gives the same box, but copies every vertex, normal and face of
// the hierarchy first; a viewer fitting its camera to a large scene wants only the box.

#include "platform/rm/interface/frame.h"

namespace rm {

// The box of every mesh builder shown by frame and its descendants, each vertex taken to
// frame's coordinates: the box AddFrame and GetBox of a new builder give (all zero when the
// hierarchy has no vertex). D3DRMERR_BADVALUE for a null frame or box, D3DRMERR_BADOBJECT for
// a frame of another library.
HRESULT GetHierarchyBox(IDirect3DRMFrame* frame, D3DRMBOX* box);

} // namespace rm
