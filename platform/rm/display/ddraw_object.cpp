// The DirectDraw object of the primary display, which also answers the Direct3D interface
// (its software drivers) through QueryInterface.
#include "platform/rm/base/com_object.h"
#include "platform/rm/base/no_throw.h"
#include "platform/rm/display/ddraw_clipper.h"
#include "platform/rm/display/ddraw_modes.h"
#include "platform/rm/immediate/d3d_drivers.h"
#include "platform/rm/interface/d3d_device.h"
#include "platform/rm/interface/ddraw.h"

namespace rm {

namespace {

// Returns blit, colour-fill and 3D caps with 16- and 32-bit depth buffers, and puts back the
// dwSize the caller declared so GetCaps keeps it.
DDCAPS DisplayCaps(DWORD size)
{
    DDCAPS caps;
    caps.dwSize = size;
    caps.dwCaps = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_3D;
    caps.dwZBufferBitDepths = DDBD_16 | DDBD_32;
    return caps;
}

// One object serves both DirectDraw and the software Direct3D drivers. QueryInterface hands out
// either interface, and the Direct3D calls go to the driver table in d3d_drivers.
class DirectDraw final : public ComObject<IDirectDraw, IDirect3D> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is answered with the IDirectDraw pointer, so every IUnknown query on this
        // object yields the same pointer, as COM identity requires.
        if (iid == IID_IUnknown || iid == IID_IDirectDraw)
            return HandOutAs<IDirectDraw>(object);
        if (iid == IID_IDirect3D)
            return HandOutAs<IDirect3D>(object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override
    {
        return NoThrow([&] {
            if (!clipper)
                return DDERR_INVALIDPARAMS;
            *clipper = nullptr;
            // Only flags of 0 without aggregation are accepted; the out pointer is already null
            // when a request is refused.
            if (flags != 0 || outer)
                return DDERR_INVALIDPARAMS;
            *clipper = new Clipper();
            return DD_OK;
        });
    }

    HRESULT EnumDisplayModes(DWORD, DDSURFACEDESC* filter, LPVOID context, LPDDENUMMODESCALLBACK callback) override
    {
        return NoThrow([&] {
            if (!callback)
                return DDERR_INVALIDPARAMS;
            // When a filter is given, ModeMatches compares it with each mode's full description. A
            // callback returning DDENUMRET_CANCEL stops the walk, and the call still succeeds.
            for (const ScreenMode& mode : CurrentDisplayModes()) {
                DDSURFACEDESC d = ModeDescription(mode);
                if (filter && !ModeMatches(*filter, d))
                    continue;
                if (callback(&d, context) == DDENUMRET_CANCEL)
                    break;
            }
            return DD_OK;
        });
    }

    HRESULT FlipToGDISurface() override { return DD_OK; }

    HRESULT GetDisplayMode(DDSURFACEDESC* mode) override
    {
        return NoThrow([&] {
            if (!mode)
                return DDERR_INVALIDPARAMS;
            ScreenMode primary;
            if (!PrimaryDisplayMode(primary))
                return DDERR_GENERIC;
            // The caller's dwSize survives the whole-record copy, so the description keeps the
            // size the caller declared.
            const DWORD size = mode->dwSize;
            *mode = ModeDescription(primary);
            mode->dwSize = size;
            return DD_OK;
        });
    }

    HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) override
    {
        // At least one of the two records must be asked for; both receive the same caps.
        if (!driverCaps && !emulationCaps)
            return DDERR_INVALIDPARAMS;
        if (driverCaps)
            *driverCaps = DisplayCaps(driverCaps->dwSize);
        if (emulationCaps)
            *emulationCaps = DisplayCaps(emulationCaps->dwSize);
        return DD_OK;
    }

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override
    {
        return NoThrow([&] { return EnumerateDrivers(callback, context); });
    }

    HRESULT FindDevice(D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result) override
    {
        return FindDriverMatching(search, result);
    }
};

}  // namespace

}  // namespace rm

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** directDraw, IUnknown* outer)
{
    return rm::NoThrow([&] {
        if (!directDraw)
            return DDERR_INVALIDPARAMS;
        *directDraw = nullptr;
        if (outer)
            return DDERR_INVALIDPARAMS;
        // A null GUID pointer or GUID_NULL selects the primary display.
        if (driver && !(*driver == GUID_NULL))
            return DDERR_INVALIDDIRECTDRAWGUID;  // only the primary display exists
        *directDraw = static_cast<IDirectDraw*>(new rm::DirectDraw());
        return DD_OK;
    });
}

HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, LPVOID context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // Writable arrays, since the callback takes non-const strings. The null GUID names the primary
    // driver, and the callback's answer is ignored because there is only one entry.
    char description[] = "Primary display driver";
    char name[] = "display";
    callback(nullptr, description, name, context);
    return DD_OK;
}
