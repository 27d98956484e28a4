/*
 * Implements the viewport over a device: it checks and stores the rectangle and projection
 * settings, turns each Clear into a pending request that the next Render hands to the scene drawer
 * (or that FlushClear applies directly), and tracks the pixels drawn since the last clear so that
 * a later Clear can restore only those. Render lets the drawer remember a frame only when it
 * followed a clear and no other viewport overlaps, so that the next frame redraws just what
 * changed. Running out of memory, or moving the rectangle, drops that memory and forces a full
 * clear. Transform and InverseTransform map between world points and device pixels through a
 * cached camera and projection.
 */
#include <cmath>
#include <new>

#include "platform/rm/devices/viewport_impl.h"

namespace rm {

namespace {

// With Configure's range, x + width stays within int: at most 65536 + 65536 = 131072.
constexpr LONG kMaxCoordinate = 1 << 16;  // pixels; larger rectangles are refused

// NaN fails every ordered comparison, so `field <= 0` alone would let it through.
bool Finite(D3DVALUE v) { return std::isfinite(v); }

}  // namespace

HRESULT Viewport::Create(IDirect3DRMDevice* device, IDirect3DRMFrame* camera, DWORD x, DWORD y, DWORD width,
                         DWORD height, Viewport** viewport)
{
    return NoThrow([&] {
        if (!viewport)
            return D3DRMERR_BADVALUE;
        *viewport = nullptr;
        Device* d = As<Device>(device);
        Frame* c = As<Frame>(camera);
        if (!d || !c)
            return D3DRMERR_BADOBJECT;
        // x and y are unsigned here, so only the upper bound needs checking, and the cast to LONG
        // keeps them non-negative.
        if (x > kMaxCoordinate || y > kMaxCoordinate || width > kMaxCoordinate || height > kMaxCoordinate)
            return D3DRMERR_BADVALUE;
        *viewport = new Viewport(*d, *c, static_cast<LONG>(x), static_cast<LONG>(y), width, height);
        return D3DRM_OK;
    });
}

Viewport::Viewport(Device& device, Frame& camera, LONG x, LONG y, DWORD width, DWORD height)
    : device_(&device), camera_(&camera), x_(x), y_(y), width_(width), height_(height)
{
    // Paired with Detach in the destructor.
    device.Attach(this);
}

Viewport::~Viewport()
{
    // A Clear that no Render took over is carried out here. bad_alloc is caught because a
    // destructor must not throw and Detach below must still run.
    try {
        FlushClear();
    } catch (const std::bad_alloc&) {
        // The cleared pixels are in place; only their presentation is lost.
    }
    device_->Detach(this);
}

void Viewport::FlushClear()
{
    if (!clearPending_)
        return;
    // Reset before applying, so the same request is never applied twice, even if MarkDirty throws.
    clearPending_ = false;
    pendingClear_.applyTo(device_->Target());
    device_->MarkDirty(pendingClear_.area);
    // The pixels no longer match the remembered clear-and-render, so the next partial redraw has
    // nothing to build on.
    memory_.Forget();
}

void* Viewport::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DViewport)
        return static_cast<IDirect3DViewport*>(&immediate_);
    return Object::FindInterface(iid);
}

raster::PixelRect Viewport::Rect() const
{
    return {static_cast<int>(x_), static_cast<int>(y_), static_cast<int>(x_ + static_cast<LONG>(width_)),
            static_cast<int>(y_ + static_cast<LONG>(height_))};
}

raster::ViewSetup Viewport::Setup() const
{
    raster::ViewSetup s;
    s.projection = projection_ == D3DRMPROJECT_ORTHOGRAPHIC ? raster::ProjectionKind::Orthographic
                                                            : raster::ProjectionKind::Perspective;
    s.front = front_;
    s.back = back_;
    s.left = left_;
    s.right = right_;
    s.bottom = bottom_;
    s.top = top_;
    s.uniformScaling = uniform_ != 0;
    s.viewport = Rect();
    return s;
}

void Viewport::PrepareRect()
{
    const raster::PixelRect rect = Rect();
    // The device prepares a rectangle once; after Configure moves it, the next call prepares the
    // new one.
    if (rect == prepared_)
        return;
    device_->Prepare(rect);
    prepared_ = rect;
}

bool Viewport::OverlapsAnother() const
{
    // Another viewport sharing any pixel can draw over this one between frames, so neither
    // drawnSinceClear_ nor memory_ describes the pixels reliably then.
    for (const Viewport* other : device_->Viewports())
        if (other != this && !raster::intersect(other->Rect(), Rect()).empty())
            return true;
    return false;
}

HRESULT Viewport::Configure(LONG x, LONG y, DWORD width, DWORD height)
{
    return NoThrow([&] {
        if (x < -kMaxCoordinate || x > kMaxCoordinate || y < -kMaxCoordinate || y > kMaxCoordinate ||
            width > static_cast<DWORD>(kMaxCoordinate) || height > static_cast<DWORD>(kMaxCoordinate))
            return D3DRMERR_BADVALUE;
        // An unchanged rectangle keeps its drawn-area tracking and memory.
        if (x == x_ && y == y_ && width == width_ && height == height_)
            return D3DRM_OK;
        // The old place shows the background until something else draws there.
        FlushClear();
        // The old rectangle is cleared below, so it must be prepared even if it was never cleared
        // or drawn.
        PrepareRect();
        raster::PixelRect old = Rect();
        raster::clearColor(device_->Target(), old, camera_->Root()->Background());
        device_->MarkDirty(old);
        x_ = x;
        y_ = y;
        width_ = width;
        height_ = height;
        // The new rectangle holds whatever lay there, so drawnSinceClear_ no longer bounds what
        // differs from the background.
        fullClearNeeded_ = true;
        memory_.Forget();
        return D3DRM_OK;
    });
}

HRESULT Viewport::ForceUpdate(DWORD x1, DWORD y1, DWORD x2, DWORD y2)
{
    return NoThrow([&] {
        // Equal corners are accepted as an empty rectangle; only reversed ones are refused.
        if (x2 < x1 || y2 < y1)
            return D3DRMERR_BADVALUE;
        // For example, 70000 becomes 65536, so the cast to int cannot overflow.
        auto clamp = [](DWORD v) { return static_cast<int>(std::min<DWORD>(v, kMaxCoordinate)); };
        device_->MarkDirty({clamp(x1), clamp(y1), clamp(x2), clamp(y2)});
        return D3DRM_OK;
    });
}

HRESULT Viewport::Clear()
{
    return NoThrow([&] {
        Device& d = *device_;
        FlushClear();
        PrepareRect();
        d.States().ApplyLibraryValues(d.CullsBackFaces());
        // The alpha is forced opaque, and this same value is compared with lastBackground_ on the
        // next Clear.
        const D3DCOLOR background = camera_->Root()->Background() | 0xFF000000u;
        // The clear depth follows the depth test in use.
        const float depth = raster::depthClearValue(d.DrawingOptions().depthFunc);
        // Only what was drawn since the last clear differs from the background.
        raster::BandRegion area = !fullClearNeeded_ && background == lastBackground_ && depth == lastDepthClear_ &&
                                          !OverlapsAnother()
                                      ? drawnSinceClear_.clippedTo(Rect())
                                      : raster::BandRegion(Rect());
        // The request is queued, not applied: a following Render passes it to the drawer, which
        // clears as it draws; otherwise FlushClear applies it.
        pendingClear_ = {std::move(area), background, depth};
        clearPending_ = true;
        drawnSinceClear_.clear();
        fullClearNeeded_ = false;
        lastBackground_ = background;
        lastDepthClear_ = depth;
        return D3DRM_OK;
    });
}

HRESULT Viewport::Render(IDirect3DRMFrame* frame)
{
    const HRESULT hr = NoThrow([&] { return RenderScene(frame); });
    // The drawer may have stopped partway, so memory_ no longer matches the pixels.
    if (hr == E_OUTOFMEMORY) {
        fullClearNeeded_ = true;  // what was drawn is unknown: the next clear takes the whole rectangle
        memory_.Forget();
    }
    return hr;
}

HRESULT Viewport::RenderScene(IDirect3DRMFrame* frame)
{
    Frame* scene = As<Frame>(frame);
    if (!scene)
        return D3DRMERR_BADOBJECT;
    Device& d = *device_;
    PrepareRect();
    d.States().ApplyLibraryValues(d.CullsBackFaces());
    raster::Renderer& renderer = d.Renderer();
    // The pending clear is taken here, whether or not drawing succeeds.
    const raster::ClearRequest* clear = clearPending_ ? &pendingClear_ : nullptr;
    clearPending_ = false;
    // Only a frame that is one clear and one render, alone on its pixels, can be redrawn in part
    // next time.
    const bool remember = clear && !OverlapsAnother();
    // Any other kind of frame would leave memory_ describing pixels that this render changes.
    if (!remember)
        memory_.Forget();
    raster::BandRegion redrawn;
    if (d.Drawer().Draw(renderer, d.Target(), Setup(), d.DrawingOptions(), *scene, *camera_, clear,
                        remember ? &memory_ : nullptr, redrawn)) {
        // Only the redrawn part was cleared: the rest still shows what it showed.
        drawnSinceClear_ = clear->area;
        drawnSinceClear_.add(renderer.touched());
        // Only the redrawn area changed on the device.
        d.MarkDirty(redrawn);
    } else {
        // This accumulates across renders that have no clear between them.
        drawnSinceClear_.add(renderer.touched());
        if (clear)
            d.MarkDirty(clear->area);
        d.MarkDirty(renderer.touched());
    }
    d.CountTriangles(renderer.trianglesDrawn());
    return D3DRM_OK;
}

HRESULT Viewport::GetDevice(IDirect3DRMDevice** device)
{
    if (!device)
        return D3DRMERR_BADVALUE;
    HandOut(static_cast<IDirect3DRMDevice*>(device_.get()), device);
    return D3DRM_OK;
}

HRESULT Viewport::SetCamera(IDirect3DRMFrame* camera)
{
    Frame* c = As<Frame>(camera);
    if (!c)
        return D3DRMERR_BADOBJECT;
    // CurrentTransform detects the new camera through its world matrix.
    camera_ = RefPtr<Frame>(c);
    return D3DRM_OK;
}

HRESULT Viewport::GetCamera(IDirect3DRMFrame** camera)
{
    if (!camera)
        return D3DRMERR_BADVALUE;
    HandOut(static_cast<IDirect3DRMFrame*>(camera_.get()), camera);
    return D3DRM_OK;
}

HRESULT Viewport::SetProjection(D3DRMPROJECTIONTYPE type)
{
    if (type != D3DRMPROJECT_PERSPECTIVE && type != D3DRMPROJECT_ORTHOGRAPHIC)
        return D3DRMERR_BADVALUE;
    projection_ = type;
    return D3DRM_OK;
}

HRESULT Viewport::SetUniformScaling(BOOL uniform)
{
    // Normalized, so GetUniformScaling returns exactly TRUE or FALSE.
    uniform_ = uniform ? TRUE : FALSE;
    return D3DRM_OK;
}

HRESULT Viewport::SetField(D3DVALUE field)
{
    if (!Finite(field) || field <= 0)
        return D3DRMERR_BADVALUE;
    field_ = field;
    // This also overwrites the plane; for example, field 6 gives (-6, 6, -6, 6). A later SetPlane
    // leaves field_ unchanged.
    left_ = bottom_ = -field;
    right_ = top_ = field;
    return D3DRM_OK;
}

HRESULT Viewport::SetFront(D3DVALUE front)
{
    // front must lie strictly between 0 and back_, so the order of calls matters. To move from
    // 1..100 to 200..300, call SetBack(300) first, then SetFront(200).
    if (!Finite(front) || front <= 0 || front >= back_)
        return D3DRMERR_BADVALUE;
    front_ = front;
    return D3DRM_OK;
}

HRESULT Viewport::SetBack(D3DVALUE back)
{
    if (!Finite(back) || back <= front_)
        return D3DRMERR_BADVALUE;
    back_ = back;
    return D3DRM_OK;
}

HRESULT Viewport::SetPlane(D3DVALUE left, D3DVALUE right, D3DVALUE bottom, D3DVALUE top)
{
    // The order is strict, so a plane of zero width or height is refused.
    if (!Finite(left) || !Finite(right) || !Finite(bottom) || !Finite(top) || !(left < right) || !(bottom < top))
        return D3DRMERR_BADVALUE;
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
    return D3DRM_OK;
}

HRESULT Viewport::GetPlane(LPD3DVALUE left, LPD3DVALUE right, LPD3DVALUE bottom, LPD3DVALUE top)
{
    // Any subset of outputs may be null; only all four null is an error.
    if (!left && !right && !bottom && !top)
        return D3DRMERR_BADVALUE;
    if (left)
        *left = left_;
    if (right)
        *right = right_;
    if (bottom)
        *bottom = bottom_;
    if (top)
        *top = top_;
    return D3DRM_OK;
}

const Viewport::ViewTransform& Viewport::CurrentTransform() const
{
    const Matrix cameraWorld = camera_->World();
    const raster::ViewSetup setup = Setup();
    // The matrices are recomputed only when the camera's world matrix or the view setup differs
    // from the cached one.
    if (transform_.valid && transform_.cameraWorld == cameraWorld && transform_.setup == setup)
        return transform_;
    transform_.cameraWorld = cameraWorld;
    transform_.setup = setup;
    transform_.projection = raster::makeProjection(setup);
    // With row vectors, a world point times the inverse camera matrix gives camera space, and
    // times cameraToClip gives clip space.
    transform_.worldToClip = Inverse(cameraWorld) * FromRasterMatrix(transform_.projection.cameraToClip);
    transform_.clipToWorld = Inverse(transform_.worldToClip);
    transform_.valid = true;
    return transform_;
}

HRESULT Viewport::Transform(D3DRMVECTOR4D* destination, LPD3DVECTOR source)
{
    // A viewport with no area has no pixel mapping.
    if (!destination || !source || width_ == 0 || height_ == 0)
        return D3DRMERR_BADVALUE;
    const ViewTransform& t = CurrentTransform();
    const raster::Projection& p = t.projection;
    raster::Vec4 c = raster::transformPoint4({source->x, source->y, source->z}, ToRasterMatrix(t.worldToClip));
    // x / w and y / w are the device pixel; z / w the depth from 0 (front) to 1 (back).
    destination->x = p.centerX * c.w + c.x * p.halfWidth;
    // y is subtracted because clip y grows upward while device rows grow downward.
    destination->y = p.centerY * c.w - c.y * p.halfHeight;
    // z and w stay in clip terms, so the caller divides by w.
    destination->z = c.z;
    destination->w = c.w;
    return D3DRM_OK;
}

HRESULT Viewport::InverseTransform(LPD3DVECTOR destination, D3DRMVECTOR4D* source)
{
    if (!destination || !source || source->w == 0 || width_ == 0 || height_ == 0)
        return D3DRMERR_BADVALUE;
    const ViewTransform& t = CurrentTransform();
    const raster::Projection& p = t.projection;
    const float w = source->w;
    Matrix clip;  // the clip point as a row, inverted through camera and projection
    // This undoes Transform: (x - centerX * w) / halfWidth recovers clip x.
    clip.m[0][0] = (source->x - p.centerX * w) / p.halfWidth;
    clip.m[0][1] = (p.centerY * w - source->y) / p.halfHeight;
    clip.m[0][2] = source->z;
    clip.m[0][3] = w;
    Matrix world = clip * t.clipToWorld;
    // A zero or non-finite homogeneous w has no world point to divide into.
    float hw = world.m[0][3];
    if (hw == 0 || !std::isfinite(hw))
        return D3DRMERR_BADVALUE;
    *destination = {world.m[0][0] / hw, world.m[0][1] / hw, world.m[0][2] / hw};
    return D3DRM_OK;
}

D3DRECT Viewport::ImmediateRect() const
{
    const raster::PixelRect r = Rect();
    // The fields go in the order left, top, right, bottom.
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace rm
