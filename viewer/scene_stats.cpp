/*
 * Counts a frame tree by walking it depth first from the root. Each child frame adds one to
 * Frames, and each visual that is a mesh builder adds its vertices and faces. One set of builder
 * pointers is shared through the recursion, so a builder shown in several frames is counted once.
 */
#include "viewer/scene_stats.h"

#include "platform/rm/interface/ref_ptr.h"

#include <set>

namespace {

using rm::RefPtr;

void CountFrame(IDirect3DRMFrame* frame, std::set<IDirect3DRMMeshBuilder*>& builders, TSceneStats& stats)
{
    RefPtr<IDirect3DRMVisualArray> visuals;
    if (SUCCEEDED(frame->GetVisuals(visuals.put())) && visuals) {
        for (DWORD i = 0; i < visuals->GetSize(); ++i) {
            RefPtr<IDirect3DRMVisual> visual;
            RefPtr<IDirect3DRMMeshBuilder> builder;
            // A visual that cannot be read or is not a mesh builder is skipped; insert returns
            // false for second when the builder was already counted.
            if (FAILED(visuals->GetElement(i, visual.put())) || !visual
                || FAILED(visual->QueryInterface(
                    IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(builder.put())))
                || !builder || !builders.insert(builder.get()).second)
                continue;
            ++stats.Meshes;
            stats.Vertices += builder->GetVertexCount();
            stats.Faces += builder->GetFaceCount();
        }
    }
    RefPtr<IDirect3DRMFrameArray> children;
    if (FAILED(frame->GetChildren(children.put())) || !children) return;
    for (DWORD i = 0; i < children->GetSize(); ++i) {
        RefPtr<IDirect3DRMFrame> child;
        if (FAILED(children->GetElement(i, child.put())) || !child) continue;
        // Frames are counted as children, which is why root itself never is.
        ++stats.Frames;
        CountFrame(child.get(), builders, stats);
    }
}

} // namespace

TSceneStats CountScene(IDirect3DRMFrame* root)
{
    TSceneStats stats;
    std::set<IDirect3DRMMeshBuilder*> builders; // alive while root holds them
    // A null root gives all counts zero.
    if (root) CountFrame(root, builders, stats);
    return stats;
}
