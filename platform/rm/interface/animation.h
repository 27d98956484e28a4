#pragma once
// Beyond the interfaces: the animations an X-format text brought along. A Load into a frame
// keeps the text's animation sets (and the skins of its meshes) with that frame; these calls
// name the sets, pose the scene at a time of one of them, and put it back at rest.
//
// A set's time runs in seconds from 0 to its length; its ticks per second are the file's
// AnimTicksPerSecond or, when the file gives none, kDefaultTicksPerSecond.

#include "platform/rm/interface/rm.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rm {

// Files that leave the rate out are nearly all exported one tick per frame of a 30 frames a
// second timeline.
constexpr double kDefaultTicksPerSecond = 30;

struct AnimationSetInfo {
    std::string name;
    double seconds = 0;        // time of its last key
    double ticksPerSecond = 0;
    std::size_t animations = 0;  // those bound to a frame of the scene
};

// The animation sets loaded into scene (the frame a Load was called on), in file order;
// empty for a frame of another implementation or without animation.
std::vector<AnimationSetInfo> AnimationSetsOf(IDirect3DRMFrame* scene);

// Poses scene at seconds of its set number index: the frames the set drives take their
// transforms at that time and the skinned meshes follow their bones. D3DRMERR_BADVALUE for a
// null scene, a foreign frame or no such set.
HRESULT PoseAnimationSet(IDirect3DRMFrame* scene, std::size_t index, double seconds);
// PoseAnimationSet of the first set (for programs that show a scene at one time).
HRESULT PoseFirstAnimationSet(IDirect3DRMFrame* scene, double seconds);
// Puts every frame the sets drive and every skinned mesh back as the file gave them.
HRESULT RestPose(IDirect3DRMFrame* scene);

// The scene's animation sets as X-format text objects (AnimTicksPerSecond, then one
// AnimationSet each, frames referred to by the names a scene writer gives them), to follow
// the scene's frames in a text file; "" when the scene has no animation set.
std::string AnimationSetsText(IDirect3DRMFrame* scene);

}  // namespace rm
