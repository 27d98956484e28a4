// Frames: the tree, lights and visuals, the scene background, copies and loading. Transforms
// and motion: frame_transform.cpp.

#include "platform/rm/objects/frame_impl.h"

#include "platform/rm/base/no_throw.h"
#include "platform/rm/base/snapshot_array.h"
#include "platform/rm/objects/light_impl.h"
#include "platform/rm/objects/scene_loader.h"

#include <algorithm>
#include <new>

namespace rm {

Frame::Frame() = default;

namespace {

// Children whose last reference goes while another frame is being destroyed wait here, so
// that releasing a deep tree takes a loop rather than one stack level per generation.
std::vector<RefPtr<Frame>> gPendingRelease;
bool gDraining = false;

}  // namespace

Frame::~Frame()
{
    // Children outlive us as roots that keep their place in the world (we have no parent here:
    // a parent would still hold a reference).
    for (auto& child : children_) {
        child->local_ = child->local_ * local_;
        child->parent_ = nullptr;
        try {
            gPendingRelease.push_back(std::move(child));
        } catch (const std::bad_alloc&) {
            child.reset();  // no room in the queue: released at once, one stack level deeper
        }
    }
    children_.clear();
    if (gDraining)
        return;
    gDraining = true;
    while (!gPendingRelease.empty()) {
        RefPtr<Frame> next = std::move(gPendingRelease.back());
        gPendingRelease.pop_back();
        next.reset();
    }
    gDraining = false;
}

Matrix Frame::World() const
{
    Matrix m = local_;
    for (const Frame* p = parent_; p; p = p->parent_)
        m = m * p->local_;
    return m;
}

Matrix Frame::ParentWorld() const { return parent_ ? parent_->World() : Matrix::Identity(); }

Frame* Frame::Root()
{
    Frame* f = this;
    while (f->parent_)
        f = f->parent_;
    return f;
}

bool Frame::IsWithin(const Frame* ancestor) const
{
    for (const Frame* f = this; f; f = f->parent_)
        if (f == ancestor)
            return true;
    return false;
}

bool Frame::IsMoving() const
{
    return rotationRate_ != 0 || velocity_.x != 0 || velocity_.y != 0 || velocity_.z != 0;
}

void Frame::Detach()
{
    if (!parent_)
        return;
    Frame* parent = parent_;
    parent_ = nullptr;
    auto& siblings = parent->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end())
        siblings.erase(it);  // may drop the last reference: callers hold one first
}

void Frame::AttachTo(Frame* parent)
{
    RefPtr<Frame> keep(this);
    if (parent)
        MakeRoom(parent->children_, 1);  // may throw: before anything changes
    Detach();
    if (parent) {
        parent->children_.emplace_back(this);
        parent_ = parent;
    }
}

void* Frame::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMVisual)
        return static_cast<IDirect3DRMVisual*>(this);
    return Object::FindInterface(iid);
}

// ---- Tree --------------------------------------------------------------------------------

HRESULT Frame::AddChild(IDirect3DRMFrame* child)
{
    return NoThrow([&] {
        Frame* c = As<Frame>(child);
        if (!c)
            return D3DRMERR_BADOBJECT;
        if (IsWithin(c))
            return D3DRMERR_BADVALUE;  // would make the frame its own ancestor
        if (c->parent_ == this)
            return S_OK;
        const Matrix world = c->World();
        c->AttachTo(this);  // leaves the old parent only once there is room here
        c->local_ = world * Inverse(World());
        return S_OK;
    });
}

HRESULT Frame::DeleteChild(IDirect3DRMFrame* child)
{
    Frame* c = As<Frame>(child);
    if (!c)
        return D3DRMERR_BADOBJECT;
    if (c->parent_ != this)
        return D3DRMERR_NOTFOUND;
    const Matrix world = c->World();
    RefPtr<Frame> keep(c);
    c->Detach();
    c->local_ = world;
    return S_OK;
}

HRESULT Frame::GetChildren(IDirect3DRMFrameArray** children)
{
    return NoThrow([&] {
        std::vector<RefPtr<IDirect3DRMFrame>> items(children_.begin(), children_.end());
        return HandOutArray(IID_IDirect3DRMFrameArray, std::move(items), children);
    });
}

HRESULT Frame::GetParent(IDirect3DRMFrame** parent)
{
    if (!parent)
        return D3DRMERR_BADVALUE;
    HandOut(static_cast<IDirect3DRMFrame*>(parent_), parent);
    return S_OK;
}

HRESULT Frame::GetScene(IDirect3DRMFrame** scene)
{
    if (!scene)
        return D3DRMERR_BADVALUE;
    HandOut(static_cast<IDirect3DRMFrame*>(Root()), scene);
    return S_OK;
}

// ---- Lights and visuals ---------------------------------------------------------------------

HRESULT Frame::AddLight(IDirect3DRMLight* light)
{
    return NoThrow([&] {
        Light* l = As<Light>(light);
        if (!l)
            return D3DRMERR_BADOBJECT;
        if (std::find(lights_.begin(), lights_.end(), l) == lights_.end())
            lights_.emplace_back(l);
        return S_OK;
    });
}

HRESULT Frame::DeleteLight(IDirect3DRMLight* light)
{
    Light* l = As<Light>(light);
    if (!l)
        return D3DRMERR_BADOBJECT;
    auto it = std::find(lights_.begin(), lights_.end(), l);
    if (it == lights_.end())
        return D3DRMERR_NOTFOUND;
    lights_.erase(it);
    return S_OK;
}

HRESULT Frame::GetLights(IDirect3DRMLightArray** lights)
{
    return NoThrow([&] {
        std::vector<RefPtr<IDirect3DRMLight>> items(lights_.begin(), lights_.end());
        return HandOutArray(IID_IDirect3DRMLightArray, std::move(items), lights);
    });
}

HRESULT Frame::AddVisual(IDirect3DRMVisual* visual)
{
    return NoThrow([&] {
        if (!ObjectBase::From(visual))
            return D3DRMERR_BADOBJECT;
        if (Frame* f = As<Frame>(visual); f && IsWithin(f))
            return D3DRMERR_BADVALUE;  // a frame cannot show itself or an ancestor
        if (std::find(visuals_.begin(), visuals_.end(), visual) == visuals_.end())
            visuals_.emplace_back(visual);
        return S_OK;
    });
}

HRESULT Frame::DeleteVisual(IDirect3DRMVisual* visual)
{
    if (!visual)
        return D3DRMERR_BADOBJECT;
    auto it = std::find(visuals_.begin(), visuals_.end(), visual);
    if (it == visuals_.end())
        return D3DRMERR_NOTFOUND;
    visuals_.erase(it);
    return S_OK;
}

HRESULT Frame::GetVisuals(IDirect3DRMVisualArray** visuals)
{
    return NoThrow([&] {
        return HandOutArray(IID_IDirect3DRMVisualArray, visuals_, visuals);
    });
}

// ---- Scene background ----------------------------------------------------------------------

HRESULT Frame::SetSceneBackground(D3DCOLOR color)
{
    Root()->background_ = color;
    return S_OK;
}

HRESULT Frame::SetSceneBackgroundRGB(D3DVALUE red, D3DVALUE green, D3DVALUE blue)
{
    if (!IsFinite(Vec(red, green, blue)))
        return D3DRMERR_BADVALUE;
    return SetSceneBackground(D3DRMCreateColorRGB(red, green, blue));
}

D3DCOLOR Frame::GetSceneBackground() { return Root()->background_; }

// ---- Copy and load -------------------------------------------------------------------------

// The copy has this frame's transform, motion, background and name, but no parent, children,
// visuals or lights: copying the contents is left to the caller.
HRESULT Frame::CloneObject(REFIID iid, void** object)
{
    RefPtr<Frame> copy = RefPtr<Frame>::Adopt(new Frame);
    copy->local_ = local_;
    copy->background_ = background_;
    copy->velocity_ = velocity_;
    copy->velocityWithRotation_ = velocityWithRotation_;
    copy->rotationAxis_ = rotationAxis_;
    copy->rotationRate_ = rotationRate_;
    CopyBasicsTo(*copy);
    return copy->QueryInterface(iid, object);
}

HRESULT Frame::Load(LPVOID source, LPVOID objectId, D3DRMLOADOPTIONS options,
                    D3DRMLOADTEXTURECALLBACK textureCallback, LPVOID textureArg)
{
    const LoadRequest request{source, objectId, options, textureCallback, textureArg};
    LoadTarget target;
    target.parent = this;
    return LoadScene(request, target);
}

}  // namespace rm
