#pragma once
// What a loaded scene holds, as the status bar tells it.

#include "platform/rm/interface/rm.h"

#include <cstdint>

struct TSceneStats {
    int Frames = 0; // frames below the scene's root
    int Meshes = 0; // mesh builders shown, each counted once however often shown
    std::int64_t Vertices = 0; // of those builders
    std::int64_t Faces = 0;
};

// The counts of root's tree (root itself is not counted as a frame).
TSceneStats CountScene(IDirect3DRMFrame* root);
