/*
 * Finds a Direct3D device suited to the current display. DefaultDirect3D gets a Direct3D object
 * from the default DirectDraw driver. BitDepthFlag and DisplayDepthFlag turn the screen's depth
 * into a DDBD_* flag, and FindDeviceGuidOn runs the device search against that flag. Every search
 * writes into the single static FoundDevice record, whose GUID address is what the caller
 * receives.
 */
#include "rmkit/device_search.h"

#include "platform/rm/interface/ddraw.h"
#include "platform/sys/screen_metrics.h"

namespace {

// The result of the last search; FindDeviceGuid hands out the address of its GUID.
D3DFINDDEVICERESULT FoundDevice;

}  // namespace

rm::RefPtr<IDirect3D> DefaultDirect3D()
{
    rm::RefPtr<IDirectDraw> directDraw;
    // A null driver GUID asks for the default display driver; the DirectDraw object is released on
    // return, while d3d holds its own reference.
    if (FAILED(DirectDrawCreate(nullptr, directDraw.put(), nullptr)) || !directDraw)
        return {};
    rm::RefPtr<IDirect3D> d3d;
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D, reinterpret_cast<void**>(d3d.put()))))
        return {};
    return d3d;
}

DWORD BitDepthFlag(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return DDBD_1;
    case 2: return DDBD_2;
    case 4: return DDBD_4;
    case 8: return DDBD_8;
    case 16: return DDBD_16;
    case 24: return DDBD_24;
    case 32: return DDBD_32;
    default: return 0;
    }
}

DWORD DisplayDepthFlag() { return BitDepthFlag(GetScreenSize().BitsPerPixel); }

GUID* FindDeviceGuidOn(IDirect3D* d3d, D3DCOLORMODEL colorModel, DWORD displayDepthFlag)
{
    if (!d3d)
        return nullptr;
    D3DFINDDEVICESEARCH search;
    search.dwSize = sizeof search;
    // The search asks for the colour model and triangle capabilities, and the triangle caps
    // require drawing without culling.
    search.dwFlags = D3DFDS_COLORMODEL | D3DFDS_TRIANGLES;
    search.dcmColorModel = colorModel;
    search.dpcPrimCaps.dwSize = sizeof search.dpcPrimCaps;
    search.dpcPrimCaps.dwMiscCaps = D3DPMISCCAPS_CULLNONE;
    // The record is cleared before each search so that no field from an earlier call survives.
    FoundDevice = D3DFINDDEVICERESULT{};
    FoundDevice.dwSize = sizeof FoundDevice;
    HRESULT hr = d3d->FindDevice(&search, &FoundDevice);
    const D3DDEVICEDESC& hardware = FoundDevice.ddHwDesc;
    // A nonzero hardware colour model means the match is a hardware device. If its render depths
    // lack the display's flag (for example it renders only DDBD_16 on a DDBD_32 display), the
    // search runs again for a software device. A flag of 0 matches no depth, so any hardware match
    // triggers the second search.
    if (SUCCEEDED(hr) && hardware.dcmColorModel != 0 && !(hardware.dwDeviceRenderBitDepth & displayDepthFlag)) {
        search.dwFlags |= D3DFDS_HARDWARE;
        search.bHardware = FALSE;
        hr = d3d->FindDevice(&search, &FoundDevice);
    }
    // The result follows the last search made: if the software search fails, the answer is null
    // even though a hardware device had been found.
    return SUCCEEDED(hr) ? &FoundDevice.guid : nullptr;
}

GUID* FindDeviceGuid(D3DCOLORMODEL colorModel)
{
    // The Direct3D object is released on return, but the returned GUID lives in FoundDevice, not
    // in that object.
    const rm::RefPtr<IDirect3D> d3d = DefaultDirect3D();
    if (!d3d)
        return nullptr;
    return FindDeviceGuidOn(d3d.get(), colorModel, DisplayDepthFlag());
}
