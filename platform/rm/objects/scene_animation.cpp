/*
 * Poses or rests the animation a frame kept from a load, and reports its sets. The free functions
 * reach the SceneAnimation through the frame (AnimationOf), check the set index and the time, then
 * call SceneAnimation::Pose or Rest. Those calls first set the frames of the sets and only then
 * let each live skinned mesh recompute from its bones. KeepAnimation merges a later load into the
 * frame's existing SceneAnimation by moving its sets and meshes onto the end.
 */
#include "platform/rm/objects/scene_animation.h"

#include "platform/rm/base/no_throw.h"
#include "platform/rm/interface/animation.h"
#include "platform/rm/objects/skin.h"

#include <cmath>

namespace rm {

void SceneAnimation::Pose(std::size_t set, double seconds)
{
    // Frames are posed before skins because each skin reads its bones' world transforms; doing the
    // skins first would blend the previous pose's matrices.
    sets[set].Pose(seconds);
    // Meshes already released (empty weak reference) or without a skin are skipped.
    for (const WeakRef<MeshBuilder>& mesh : skinned)
        if (MeshBuilder* mb = mesh.Get(); mb && mb->GetSkin())
            mb->GetSkin()->Pose(*mb);
}

void SceneAnimation::Rest()
{
    for (const AnimationSet& s : sets)
        s.RestFrames();
    for (const WeakRef<MeshBuilder>& mesh : skinned)
        if (MeshBuilder* mb = mesh.Get(); mb && mb->GetSkin())
            mb->GetSkin()->Rest(*mb);
}

void Frame::KeepAnimation(std::shared_ptr<SceneAnimation> animation)
{
    if (!animation_) {
        animation_ = std::move(animation);
        return;
    }
    // A later load's sets are appended after the existing ones, so indexes of sets loaded earlier
    // keep their meaning.
    for (AnimationSet& set : animation->sets)
        animation_->sets.push_back(std::move(set));
    for (WeakRef<MeshBuilder>& mesh : animation->skinned)
        animation_->skinned.push_back(std::move(mesh));
}

namespace {

SceneAnimation* AnimationOf(IDirect3DRMFrame* scene)
{
    Frame* frame = As<Frame>(scene);
    return frame ? frame->SceneAnimations() : nullptr;
}

}  // namespace

std::vector<AnimationSetInfo> AnimationSetsOf(IDirect3DRMFrame* scene)
{
    std::vector<AnimationSetInfo> infos;
    if (SceneAnimation* animation = AnimationOf(scene))
        for (const AnimationSet& set : animation->sets) {
            std::size_t bound = 0;
            // bound counts only the animations whose target frame still exists.
            for (const Animation& a : set.animations)
                bound += a.frame.Get() ? 1 : 0;
            infos.push_back({set.name, set.Seconds(), set.ticksPerSecond, bound});
        }
    return infos;
}

HRESULT PoseAnimationSet(IDirect3DRMFrame* scene, std::size_t index, double seconds)
{
    SceneAnimation* animation = AnimationOf(scene);
    // A NaN or infinite time is refused before anything is posed.
    if (!animation || index >= animation->sets.size() || !std::isfinite(seconds))
        return D3DRMERR_BADVALUE;
    return NoThrow([&] {
        animation->Pose(index, seconds);
        return S_OK;
    });
}

HRESULT PoseFirstAnimationSet(IDirect3DRMFrame* scene, double seconds) { return PoseAnimationSet(scene, 0, seconds); }

HRESULT RestPose(IDirect3DRMFrame* scene)
{
    SceneAnimation* animation = AnimationOf(scene);
    // A frame that never kept an animation has nothing to rest, which counts as success; anything
    // that is not a Frame is a bad value.
    if (!animation)
        return As<Frame>(scene) ? S_OK : D3DRMERR_BADVALUE;
    animation->Rest();
    return S_OK;
}

}  // namespace rm
