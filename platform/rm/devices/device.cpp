/*
 * Implements the retained-mode device. Create checks the clipper, the driver and the size, then
 * takes colour and depth buffers from the spare left by the last released device, or reserves
 * fresh ones. Drawing works tile by tile: Prepare gives untouched tiles their starting values, and
 * viewports mark what they change with MarkDirty. Update flushes each viewport's pending clear,
 * presents the dirty areas through the clipper's window and forgets them; HandlePaint presents the
 * whole device instead. Each device is in a process-wide list from its constructor to its
 * destructor, and the window-device side forwards its object calls to the device that owns it.
 */
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/rm/devices/device_impl.h"
#include "platform/rm/devices/viewport_impl.h"
#include "platform/rm/display/ddraw_clipper.h"
#include "platform/rm/raster/worker_pool.h"

namespace rm {

namespace {

// Create refuses a width or height above this, which also bounds every buffer size computed from
// them.
constexpr int kMaxDeviceSide = 8192;  // pixels
// A present of this many pixels or more is split over the rasterizer's threads, in strips of
// this many rows, when the window takes pieces from several threads.
constexpr std::int64_t kPixelsPresentedTogether = 256 * 256;
// With strips of 32 rows, a full 480-row rectangle is presented as 15 strips.
constexpr int kRowsPresentedTogether = 32;

std::vector<Device*>& DeviceList()
{
    // A function-local static, so the list exists whenever the first device is made; it holds
    // plain pointers, added by each constructor and removed by each destructor.
    static std::vector<Device*> devices;
    return devices;
}

// Accepts only bits inside the three masks, a shade up to Phong, light exactly off or on, and one
// of the three fills; a quality with any bit outside the masks fails at the first test.
bool ValidQuality(D3DRMRENDERQUALITY q)
{
    if (q & ~(D3DRMSHADE_MASK | D3DRMLIGHT_MASK | D3DRMFILL_MASK))
        return false;
    DWORD shade = q & D3DRMSHADE_MASK, light = q & D3DRMLIGHT_MASK, fill = q & D3DRMFILL_MASK;
    return shade <= D3DRMSHADE_PHONG && (light == D3DRMLIGHT_OFF || light == D3DRMLIGHT_ON) &&
           (fill == D3DRMFILL_POINTS || fill == D3DRMFILL_WIREFRAME || fill == D3DRMFILL_SOLID);
}

// E.g. a {0,0,10,10} grows to {-1,-1,11,11}, which meets b {10,0,20,10}, so the two are counted as
// touching.
bool Touching(const raster::PixelRect& a, const raster::PixelRect& b)
{
    // a grown by one pixel, so that areas side by side merge.
    return !raster::intersect({a.left - 1, a.top - 1, a.right + 1, a.bottom + 1}, b).empty();
}

// The buffers of the device released last, kept for the next device whose buffers are as large:
// a view that makes its device again (another driver, or the second of the two made at start-up)
// then draws into pages already in memory instead of faulting in fresh ones. Making any device
// lets go of what it does not take, so at most one released device's pages stay in memory.
struct SpareBuffers {
    // A buffer with no data means nothing is kept.
    ZeroPages color, depth;
};

SpareBuffers& Spare()
{
    static SpareBuffers spare;
    return spare;
}

ZeroPages TakeSpareOrReserve(ZeroPages SpareBuffers::*buffer, int width, int height, std::size_t pixelBytes)
{
    // Computed in size_t: at the 8192 limit a colour buffer is 8192*8192*4 = 268435456 bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * pixelBytes;
    ZeroPages& spare = Spare().*buffer;
    // Only an exact byte match is taken; e.g. a 640x480 colour buffer needs 1228800 bytes, so a
    // kept 800x600 one (1920000 bytes) is not used.
    if (spare.data() && spare.size() == bytes)
        return std::move(spare);
    // The kept buffer is let go before the new one is reserved, so its pages and fresh ones are
    // not held together.
    spare = ZeroPages();
    return ZeroPages(bytes);
}

}  // namespace

// The checks run in order and leave *device null on every failure; a null clipper, or one that is
// not this library's Clipper, is refused as a bad object, and an unknown driver as a bad device.
HRESULT Device::Create(IDirectDrawClipper* clipper, const GUID* driverGuid, int width, int height, Device** device)
{
    if (!device)
        return D3DRMERR_BADVALUE;
    *device = nullptr;
    if (!dynamic_cast<Clipper*>(clipper))
        return D3DRMERR_BADOBJECT;
    const DriverInfo* driver = FindDriver(driverGuid);
    if (!driver)
        return D3DRMERR_BADDEVICE;
    if (width <= 0 || height <= 0 || width > kMaxDeviceSide || height > kMaxDeviceSide)
        return D3DRMERR_BADVALUE;
    // A failed allocation while constructing becomes E_OUTOFMEMORY.
    try {
        *device = new Device(clipper, *driver, width, height);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3DRM_OK;
}

// Members are initialised in declaration order, which puts the buffers before the pointers into
// them and tileColumns_ before prepared_; e.g. 640x480 gives 10 tile columns and 60 tile rows, so
// 600 flags, all false.
Device::Device(IDirectDrawClipper* clipper, const DriverInfo& driver, int width, int height)
    : clipper_(clipper),
      driver_(&driver),
      width_(width),
      height_(height),
      colorPages_(TakeSpareOrReserve(&SpareBuffers::color, width, height, sizeof(std::uint32_t))),
      depthPages_(TakeSpareOrReserve(&SpareBuffers::depth, width, height, sizeof(float))),
      color_(static_cast<std::uint32_t*>(colorPages_.data())),
      depth_(static_cast<float*>(depthPages_.data())),
      tileColumns_((width + kTileWidth - 1) / kTileWidth),
      prepared_(static_cast<std::size_t>(tileColumns_) * ((height + kTileHeight - 1) / kTileHeight), false)
{
    // The device registers itself only after every member is built, so All never lists a half-made
    // device.
    DeviceList().push_back(this);
}

Device::~Device()
{
    auto& list = DeviceList();
    // Erase-remove takes out this device's entry and keeps the others in creation order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Every tile of the next device starts unprepared, so what these buffers hold is never seen.
    Spare().color = std::move(colorPages_);
    Spare().depth = std::move(depthPages_);
}

const std::vector<Device*>& Device::All() { return DeviceList(); }

// There is no range check here; the caller keeps index below ViewportCount.
ImmediateViewport& Device::ImmediateViewportAt(std::size_t index) { return viewports_[index]->Immediate(); }

void* Device::FindInterface(REFIID iid)
{
    // The window-device side is a member whose AddRef and Release forward to this device, so the
    // pointer returned is counted with the device.
    if (iid == IID_IDirect3DRMWinDevice)
        return static_cast<IDirect3DRMWinDevice*>(&winSide_);
    return Object::FindInterface(iid);
}

HRESULT Device::SetBufferCount(DWORD count)
{
    // E.g. 0 or 4 gives BADVALUE and keeps the old count.
    if (count < 1 || count > 3)
        return D3DRMERR_BADVALUE;
    bufferCount_ = count;
    return D3DRM_OK;
}

HRESULT Device::SetDither(BOOL dither)
{
    // Any nonzero BOOL is stored as TRUE, so GetDither returns exactly TRUE or FALSE.
    dither_ = dither ? TRUE : FALSE;
    return D3DRM_OK;
}

HRESULT Device::SetShades(DWORD shades)
{
    // A power of two; more than 65536 shades would be indistinguishable anyway.
    if (shades == 0 || shades > 65536 || (shades & (shades - 1)) != 0)
        return D3DRMERR_BADVALUE;
    shades_ = shades;
    return D3DRM_OK;
}

HRESULT Device::SetQuality(D3DRMRENDERQUALITY quality)
{
    if (!ValidQuality(quality))
        return D3DRMERR_BADVALUE;
    quality_ = quality;
    return D3DRM_OK;
}

HRESULT Device::SetTextureQuality(D3DRMTEXTUREQUALITY quality)
{
    // DrawingOptions later casts the stored value straight to the rasterizer's texture filter.
    if (quality < D3DRMTEXTURE_NEAREST || quality > D3DRMTEXTURE_LINEARMIPLINEAR)
        return D3DRMERR_BADVALUE;
    textureQuality_ = quality;
    return D3DRM_OK;
}

HRESULT Device::GetViewports(IDirect3DRMViewportArray** viewports)
{
    return NoThrow([&] {
        // The viewports are copied into references at the time of the call, so a later Attach or
        // Detach does not change the array handed out.
        std::vector<RefPtr<IDirect3DRMViewport>> list(viewports_.begin(), viewports_.end());
        return HandOutArray(IID_IDirect3DRMViewportArray, std::move(list), viewports);
    });
}

HRESULT Device::GetDirect3DDevice(IDirect3DDevice** device)
{
    if (!device)
        return D3DRMERR_BADVALUE;
    // The immediate-mode device is a member, so what is handed out lives inside this device.
    HandOut(static_cast<IDirect3DDevice*>(&immediate_), device);
    return D3DRM_OK;
}

// The pitch equals the width: rows follow one another with no padding.
raster::RenderTarget Device::Target() { return {color_, depth_, width_, height_, width_}; }

void Device::Prepare(const raster::PixelRect& rect)
{
    const raster::PixelRect r = raster::intersect(rect, {0, 0, width_, height_});
    if (r.empty())
        return;
    const raster::RenderTarget target = Target();
    // Right and bottom are exclusive, hence the -1; e.g. rect {60,5,70,20} touches tile columns 0
    // to 1 and rows 0 to 2, which is six tiles.
    for (int row = r.top / kTileHeight; row <= (r.bottom - 1) / kTileHeight; ++row) {
        for (int column = r.left / kTileWidth; column <= (r.right - 1) / kTileWidth; ++column) {
            const std::size_t tile = static_cast<std::size_t>(row) * tileColumns_ + column;
            if (prepared_[tile])
                continue;
            // The whole tile is cleared, not just the part inside rect, because one flag covers
            // the tile.
            prepared_[tile] = true;
            const raster::PixelRect area{column * kTileWidth, row * kTileHeight, (column + 1) * kTileWidth,
                                         (row + 1) * kTileHeight};
            raster::clearColor(target, area, 0xFF000000u);
            raster::clearDepth(target, area, 1.0f);
        }
    }
}

raster::RasterOptions Device::DrawingOptions()
{
    raster::RasterOptions o;
    // Any other bit pattern falls back to solid fill and Gouraud shading.
    switch (quality_ & D3DRMFILL_MASK) {
    case D3DRMFILL_POINTS: o.fill = raster::FillMode::Points; break;
    case D3DRMFILL_WIREFRAME: o.fill = raster::FillMode::Wireframe; break;
    default: o.fill = raster::FillMode::Solid; break;
    }
    switch (quality_ & D3DRMSHADE_MASK) {
    case D3DRMSHADE_FLAT: o.shade = raster::ShadeMode::Flat; break;
    case D3DRMSHADE_PHONG: o.shade = raster::ShadeMode::Phong; break;
    default: o.shade = raster::ShadeMode::Gouraud; break;
    }
    o.lighting = (quality_ & D3DRMLIGHT_MASK) == D3DRMLIGHT_ON;
    o.colorModel = driver_->colorModel == D3DCOLOR_MONO ? raster::ColorModel::Mono : raster::ColorModel::Rgb;
    // Shades are capped at 256, though SetShades accepts up to 65536.
    o.shades = std::min<DWORD>(shades_, 256);
    o.dither = dither_ != 0;
    o.textureFilter = static_cast<raster::TextureFilter>(textureQuality_);
    // The render states are applied last, after the values set above.
    states_.ApplyTo(o);
    return o;
}

void Device::MarkDirty(const raster::PixelRect& rect) { MarkDirty(raster::BandRegion(rect)); }

void Device::MarkDirty(const raster::BandRegion& area)
{
    // Nothing outside the device, and nothing empty, is recorded.
    raster::BandRegion inside = area.clippedTo({0, 0, width_, height_});
    if (inside.empty())
        return;
    // Areas far apart (one per viewport, say) stay apart, so that nothing between them is
    // presented; areas that meet become one.
    const raster::PixelRect bounds = inside.bounds();
    for (raster::BandRegion& d : dirty_) {
        // The new area joins the first kept area whose bounds touch its own, even if it also
        // touches a later one.
        if (Touching(d.bounds(), bounds)) {
            d.add(inside);
            return;
        }
    }
    // E.g. with eight areas kept, a ninth area that touches none of them folds all nine into
    // dirty_[0].
    if (dirty_.size() >= 8) {  // many scattered pieces: one area for all
        for (std::size_t i = 1; i < dirty_.size(); ++i)
            dirty_[0].add(dirty_[i]);
        dirty_.resize(1);
        dirty_[0].add(inside);
        return;
    }
    dirty_.push_back(std::move(inside));
}

void Device::PresentNow(const std::vector<raster::BandRegion>& areas)
{
    auto* clipper = dynamic_cast<Clipper*>(clipper_.get());
    HWND window = clipper ? clipper->Window() : nullptr;
    // Without a Clipper, a window or any areas, nothing is presented and FramePresented is not
    // called.
    if (!window || areas.empty())
        return;
    // Only the part inside both the device and the client area is copied: a 640x480 device in a
    // 500x400 client presents at most {0,0,500,400}.
    const raster::PixelRect shown{0, 0, std::min(width_, window->ClientWidth()), std::min(height_, window->ClientHeight())};
    // Areas merged earlier may overlap; the window only copies, so an overlap costs a little time.
    presenting_.clear();
    // The sum decides between the threaded path and the serial path.
    std::int64_t pixels = 0;
    for (const raster::BandRegion& area : areas) {
        area.forEachRect([&](const raster::PixelRect& rect) {
            const raster::PixelRect r = raster::intersect(rect, shown);
            if (r.empty())
                return;
            presenting_.push_back(r);
            pixels += static_cast<std::int64_t>(r.width()) * r.height();
        });
    }
    auto present = [&](const raster::PixelRect& r) {
        window->Present(color_, width_, width_, height_, {r.left, r.top, r.right, r.bottom});
    };
    raster::WorkerPool& pool = raster::WorkerPool::shared();
    if (pixels >= kPixelsPresentedTogether && pool.threads() > 1 && window->PresentsFromAnyThread()) {
        // Each rectangle in strips of rows, the strips spread over the threads; overlapping
        // rectangles (from merged areas) are presented one after the other.
        bool apart = true;  // one area's rectangles never overlap
        // Pairs are compared only when there are several areas, each rectangle against every later
        // one, stopping at the first overlap.
        for (std::size_t i = 0; areas.size() > 1 && i < presenting_.size() && apart; ++i)
            for (std::size_t j = i + 1; j < presenting_.size() && apart; ++j)
                apart = raster::intersect(presenting_[i], presenting_[j]).empty();
        if (apart) {
            // The count is taken before splitting, so appended strips are not split again; e.g.
            // rows 0 to 100 keep 0 to 32 in place and append 32 to 64, 64 to 96 and 96 to 100.
            const std::size_t rects = presenting_.size();
            for (std::size_t i = 0; i < rects; ++i) {
                const raster::PixelRect r = presenting_[i];  // the list grows
                presenting_[i].bottom = std::min(r.bottom, r.top + kRowsPresentedTogether);
                for (int top = r.top + kRowsPresentedTogether; top < r.bottom; top += kRowsPresentedTogether)
                    presenting_.push_back({r.left, top, r.right, std::min(r.bottom, top + kRowsPresentedTogether)});
            }
            // One task per strip; the thread argument is not used.
            pool.run(static_cast<int>(presenting_.size()),
                     [&](int strip, int) { present(presenting_[static_cast<std::size_t>(strip)]); });
            window->FramePresented();
            return;
        }
    }
    // The serial path, also taken when rectangles overlap, so overlapping copies happen one after
    // another.
    for (const raster::PixelRect& r : presenting_)
        present(r);
    window->FramePresented();
}

HRESULT Device::Update()
{
    return NoThrow([&] {
        // Pending clears reach the buffers before anything is presented.
        for (Viewport* v : viewports_)
            v->FlushClear();
        PresentNow(dirty_);
        // If presenting throws, NoThrow returns the failure before this line, and dirty_ keeps its
        // areas for the next Update.
        dirty_.clear();
        return D3DRM_OK;
    });
}

void Device::Detach(Viewport* viewport)
{
    // Removes every entry of the viewport; a viewport not in the list leaves it unchanged.
    viewports_.erase(std::remove(viewports_.begin(), viewports_.end(), viewport), viewports_.end());
}

// ---- IDirect3DRMWinDevice --------------------------------------------------------------------

HRESULT WinDeviceSide::QueryInterface(REFIID iid, void** object) { return owner_.QueryInterface(iid, object); }
// Counting goes to the device, so references taken through either interface keep the same object
// alive.
ULONG WinDeviceSide::AddRef() { return owner_.AddRef(); }
ULONG WinDeviceSide::Release() { return owner_.Release(); }
HRESULT WinDeviceSide::Clone(IUnknown* outer, REFIID iid, void** object) { return owner_.Clone(outer, iid, object); }
HRESULT WinDeviceSide::AddDestroyCallback(D3DRMOBJECTCALLBACK callback, void* arg)
{
    return owner_.AddDestroyCallback(callback, arg);
}
HRESULT WinDeviceSide::DeleteDestroyCallback(D3DRMOBJECTCALLBACK callback, void* arg)
{
    return owner_.DeleteDestroyCallback(callback, arg);
}
HRESULT WinDeviceSide::SetAppData(DWORD_PTR data) { return owner_.SetAppData(data); }
DWORD_PTR WinDeviceSide::GetAppData() { return owner_.GetAppData(); }
HRESULT WinDeviceSide::SetName(LPCSTR name) { return owner_.SetName(name); }
HRESULT WinDeviceSide::GetName(LPDWORD size, LPSTR name) { return owner_.GetName(size, name); }
HRESULT WinDeviceSide::GetClassName(LPDWORD size, LPSTR name) { return owner_.GetClassName(size, name); }

HRESULT WinDeviceSide::HandlePaint(HDC)
{
    // The DC is not used: the whole device is presented whatever part was exposed, and dirty_ is
    // left for the next Update.
    return NoThrow([&] {
        for (Viewport* v : owner_.viewports_)
            v->FlushClear();
        owner_.PresentNow({raster::BandRegion({0, 0, owner_.width_, owner_.height_})});
        return D3DRM_OK;
    });
}

HRESULT WinDeviceSide::HandleActivate(WORD) { return D3DRM_OK; }

}  // namespace rm
