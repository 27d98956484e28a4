/*
 * Copies a frame's hierarchy into another frame. CloneFrame first checks CanCloneInto, then copies
 * the transform and the name and fills the contents. CopyVisuals shares or clones visuals, and
 * CopyChildren clones each child frame, adds the copy to the destination and calls CloneFrame on
 * that copy. That recursion walks the whole subtree.
 */
#include "rmkit/clone.h"

#include "platform/rm/interface/ref_ptr.h"
#include "rmkit/class_tests.h"
#include "rmkit/object_names.h"

#include <string>

namespace {

using rm::RefPtr;

// Names copy after original: the original's name followed by "_clone".
void NameAsCloneOf(IDirect3DRMObject* copy, IDirect3DRMObject* original)
{
    // The copy's name is the original's name with kCloneSuffix appended.
    const std::string cloneName = WholeObjectName(original) + kCloneSuffix;
    copy->SetName(cloneName.c_str());
}

void CopyVisuals(IDirect3DRMFrame* destination, IDirect3DRMFrame* source, bool copyBuilders)
{
    RefPtr<IDirect3DRMVisualArray> visuals;
    source->GetVisuals(visuals.put());
    if (!visuals)
        return;
    // The size is read once; visuals are added to another frame, so source's array does not change
    // during the loop.
    const DWORD count = visuals->GetSize();
    for (DWORD i = 0; i < count; ++i) {
        RefPtr<IDirect3DRMVisual> visual;
        visuals->GetElement(i, visual.put());
        if (!visual)
            continue;
        if (copyBuilders && IsBuilder(visual.get())) {
            RefPtr<IDirect3DRMVisual> copy;
            // A cloned builder is added first and named afterwards; the clone's own name is
            // replaced.
            visual->Clone(nullptr, IID_IDirect3DRMVisual, reinterpret_cast<void**>(copy.put()));
            if (!copy)
                continue;
            destination->AddVisual(copy.get());
            NameAsCloneOf(copy.get(), visual.get());
        } else if (!IsLight(visual.get())) {
            destination->AddVisual(visual.get());
        }
    }
}

void CopyChildren(IDirect3DRMFrame* destination, IDirect3DRMFrame* source, bool copyBuilders)
{
    RefPtr<IDirect3DRMFrameArray> children;
    source->GetChildren(children.put());
    if (!children)
        return;
    for (DWORD i = 0; i < children->GetSize(); ++i) {
        RefPtr<IDirect3DRMFrame> child;
        children->GetElement(i, child.put());
        if (!child)
            continue;
        // The library's frame copy carries the transform, motion and name but neither visuals
        // nor children, so CloneFrame adds those exactly once (and names the copy).
        RefPtr<IDirect3DRMFrame> copy;
        child->Clone(nullptr, IID_IDirect3DRMFrame, reinterpret_cast<void**>(copy.put()));
        if (!copy)
            continue;
        // The copy is attached before its contents are filled. CloneFrame's ancestor check
        // therefore runs with the copy already under destination.
        destination->AddChild(copy.get());
        CloneFrame(copy.get(), child.get(), copyBuilders);
    }
}

}  // namespace

bool CanCloneInto(IDirect3DRMFrame* destination, IDirect3DRMFrame* source)
{
    if (!destination || !source || destination == source)
        return false;
    // The check walks up from destination through its parents to the root. Meeting source on the
    // way means destination is inside source's subtree, and copying there would make the recursion
    // copy its own output.
    RefPtr<IDirect3DRMFrame> frame(destination);
    for (;;) {
        RefPtr<IDirect3DRMFrame> parent;
        if (FAILED(frame->GetParent(parent.put())) || !parent)
            return true;
        if (parent.get() == source)
            return false;
        frame = parent;
    }
}

void CloneFrame(IDirect3DRMFrame* destination, IDirect3DRMFrame* source, bool copyBuilders)
{
    if (!CanCloneInto(destination, source))
        return;
    D3DRMMATRIX4D transform;
    if (SUCCEEDED(source->GetTransform(transform)))
        destination->AddTransform(D3DRMCOMBINE_REPLACE, transform);
    NameAsCloneOf(destination, source);
    CloneFrameContents(destination, source, copyBuilders);
}

void CloneFrameContents(IDirect3DRMFrame* destination, IDirect3DRMFrame* source, bool copyBuilders)
{
    if (!destination || !source)
        return;
    CopyVisuals(destination, source, copyBuilders);
    CopyChildren(destination, source, copyBuilders);
}
