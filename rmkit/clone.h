#pragma once
// Copying a frame hierarchy into another frame: transform, name, visuals and, recursively,
// child frames. Every copy is named after the object it copies with "_clone" appended.
// Results of the 3D calls are not examined: a step whose array cannot be had is skipped.

#include "platform/rm/interface/frame.h"

// The suffix that names a copy after its original.
inline constexpr const char* kCloneSuffix = "_clone";

// False when either frame is null, both are the same frame or destination lies in source's
// subtree (a frame is never cloned into itself).
bool CanCloneInto(IDirect3DRMFrame* destination, IDirect3DRMFrame* source);

// Gives destination the source's transform (replacing its own) and the source's name with
// "_clone", then copies the contents. Nothing happens when CanCloneInto is false.
void CloneFrame(IDirect3DRMFrame* destination, IDirect3DRMFrame* source, bool copyBuilders);

// Adds to destination the source's visuals and copies of its child frames. Mesh builders are
// shared, or copied (and the copies named with "_clone") when copyBuilders is set; lights
// shown as visuals are not carried over.
void CloneFrameContents(IDirect3DRMFrame* destination, IDirect3DRMFrame* source, bool copyBuilders);
