#pragma once
// What a Load keeps of a text's animation: its sets and its skinned meshes, held by the frame
// the text was loaded into (Frame::SceneAnimations). Posing sets the frames and then lets every
// skin follow its bones.

#include "platform/rm/objects/animation.h"
#include "platform/rm/objects/meshbuilder_impl.h"

#include <vector>

namespace rm {

struct SceneAnimation {
    std::vector<AnimationSet> sets;
    std::vector<WeakRef<MeshBuilder>> skinned;

    void Pose(std::size_t set, double seconds);
    void Rest();
};

}  // namespace rm
