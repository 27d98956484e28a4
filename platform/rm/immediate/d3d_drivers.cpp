/*
 * Describes the two software Direct3D drivers, RGB and mono, from a fixed table. DriverDescription
 * builds each driver's capability record from its colour model, and EnumerateDrivers passes those
 * records to an application callback. FindDriverMatching returns the first driver whose record
 * satisfies a D3DFINDDEVICESEARCH. FindDriver maps a GUID to a table entry, and a null GUID or
 * GUID_NULL chooses the first.
 */
#include "platform/rm/immediate/d3d_drivers.h"

#include <string>

namespace rm {

namespace {

// Table order matters: FindDriver's default and FindDriverMatching's first match both follow it.
constexpr DriverInfo kDrivers[] = {
    {{0x5A3F0100u, 0x7C2B, 0x4E1D, {0x9A, 0x61, 0x52, 0x47, 0x42, 0x00, 0x00, 0x01}},
     "Software RGB",
     "Software rasterizer with the RGB colour model",
     D3DCOLOR_RGB},
    {{0x5A3F0100u, 0x7C2B, 0x4E1D, {0x9A, 0x61, 0x4D, 0x4F, 0x4E, 0x4F, 0x00, 0x02}},
     "Software Mono",
     "Software rasterizer with the mono (ramp) colour model",
     D3DCOLOR_MONO},
};

// Line and triangle caps are the same; only the shading bits follow the colour model.
D3DPRIMCAPS PrimitiveCaps(D3DCOLORMODEL model)
{
    D3DPRIMCAPS caps;
    caps.dwSize = sizeof(D3DPRIMCAPS);
    caps.dwMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    caps.dwRasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_SUBPIXEL;
    caps.dwZCmpCaps = D3DPCMPCAPS_ALL;
    caps.dwShadeCaps = model == D3DCOLOR_RGB
                           ? D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_COLORPHONGRGB
                           : D3DPSHADECAPS_COLORFLATMONO | D3DPSHADECAPS_COLORGOURAUDMONO |
                                 D3DPSHADECAPS_COLORPHONGMONO;
    caps.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE;
    caps.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                               D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                               D3DPTFILTERCAPS_LINEARMIPLINEAR;
    caps.dwTextureBlendCaps = D3DPTBLENDCAPS_MODULATE;
    caps.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP;
    return caps;
}

// Whether every bit the search asks for in a capability field is present in the driver's.
bool HasCaps(const D3DPRIMCAPS& wanted, const D3DPRIMCAPS& have)
{
    // Reads eleven consecutive DWORD fields from dwMiscCaps onward in both records. A search
    // asking for 0x3 in a field where the driver has 0x1 fails.
    const DWORD* w = &wanted.dwMiscCaps;
    const DWORD* h = &have.dwMiscCaps;
    for (int i = 0; i < 11; ++i)  // dwMiscCaps .. dwTextureAddressCaps
        if ((w[i] & h[i]) != w[i])
            return false;
    return true;
}

bool Matches(const D3DFINDDEVICESEARCH& s, const DriverInfo& driver, const D3DDEVICEDESC& desc)
{
    if ((s.dwFlags & D3DFDS_COLORMODEL) && s.dcmColorModel != driver.colorModel)
        return false;
    if ((s.dwFlags & D3DFDS_GUID) && !(s.guid == driver.guid))
        return false;
    // A search asking for hardware with bHardware set matches nothing; one with bHardware false
    // passes this test.
    if ((s.dwFlags & D3DFDS_HARDWARE) && s.bHardware)
        return false;  // every driver here is a software one
    if ((s.dwFlags & D3DFDS_TRIANGLES) && !HasCaps(s.dpcPrimCaps, desc.dpcTriCaps))
        return false;
    if ((s.dwFlags & D3DFDS_LINES) && !HasCaps(s.dpcPrimCaps, desc.dpcLineCaps))
        return false;
    return true;
}

}  // namespace

const DriverInfo* Drivers() { return kDrivers; }
std::size_t DriverCount() { return sizeof(kDrivers) / sizeof(kDrivers[0]); }

const DriverInfo* FindDriver(const GUID* guid)
{
    // A null GUID or GUID_NULL selects the first table entry; an unknown GUID gives null.
    if (!guid || *guid == GUID_NULL)
        return &kDrivers[0];
    for (const DriverInfo& d : kDrivers)
        if (d.guid == *guid)
            return &d;
    return nullptr;
}

D3DDEVICEDESC DriverDescription(const DriverInfo& driver)
{
    D3DDEVICEDESC d;
    d.dwSize = sizeof(D3DDEVICEDESC);
    d.dwFlags = D3DDD_COLORMODEL | D3DDD_DEVCAPS | D3DDD_TRANSFORMCAPS | D3DDD_LIGHTINGCAPS | D3DDD_BCLIPPING |
                D3DDD_LINECAPS | D3DDD_TRICAPS | D3DDD_DEVICERENDERBITDEPTH | D3DDD_DEVICEZBUFFERBITDEPTH |
                D3DDD_MAXBUFFERSIZE | D3DDD_MAXVERTEXCOUNT;
    d.dcmColorModel = driver.colorModel;
    d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY;
    d.dtcTransformCaps = {sizeof(D3DTRANSFORMCAPS), D3DTRANSFORMCAPS_CLIP};
    d.bClipping = TRUE;
    d.dlcLightingCaps.dwSize = sizeof(D3DLIGHTINGCAPS);
    d.dlcLightingCaps.dwCaps =
        D3DLIGHTCAPS_POINT | D3DLIGHTCAPS_SPOT | D3DLIGHTCAPS_DIRECTIONAL | D3DLIGHTCAPS_PARALLELPOINT;
    d.dlcLightingCaps.dwLightingModel =
        driver.colorModel == D3DCOLOR_RGB ? D3DLIGHTINGMODEL_RGB : D3DLIGHTINGMODEL_MONO;
    d.dlcLightingCaps.dwNumLights = 0;
    d.dpcLineCaps = PrimitiveCaps(driver.colorModel);
    d.dpcTriCaps = PrimitiveCaps(driver.colorModel);
    d.dwDeviceRenderBitDepth = 0x0400 | 0x0200 | 0x0100;  // DDBD_16 | DDBD_24 | DDBD_32
    d.dwDeviceZBufferBitDepth = 0x0400 | 0x0100;          // DDBD_16 | DDBD_32
    d.dwMaxBufferSize = 0;
    d.dwMaxVertexCount = 65535;
    return d;
}

HRESULT EnumerateDrivers(LPD3DENUMDEVICESCALLBACK callback, LPVOID context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    for (const DriverInfo& driver : kDrivers) {
        // Copies: the callback gets writable texts and records it may change freely.
        GUID guid = driver.guid;
        std::string description = driver.description, name = driver.name;
        // The driver is described only in the emulation record; the hardware record gets just its
        // dwSize.
        D3DDEVICEDESC hardware;
        hardware.dwSize = sizeof(D3DDEVICEDESC);
        D3DDEVICEDESC emulation = DriverDescription(driver);
        // A callback returning D3DENUMRET_CANCEL stops before the next driver; the call succeeds
        // either way.
        if (callback(&guid, description.data(), name.data(), &hardware, &emulation, context) ==
            D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT FindDriverMatching(D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result)
{
    if (!search || !result)
        return DDERR_INVALIDPARAMS;
    for (const DriverInfo& driver : kDrivers) {
        D3DDEVICEDESC desc = DriverDescription(driver);
        if (!Matches(*search, driver, desc))
            continue;
        // The result is cleared but keeps the caller's dwSize. The driver's record goes into
        // ddSwDesc, and ddHwDesc carries only its size.
        DWORD size = result->dwSize;
        *result = D3DFINDDEVICERESULT{};
        result->dwSize = size;
        result->guid = driver.guid;
        result->ddHwDesc.dwSize = sizeof(D3DDEVICEDESC);
        result->ddSwDesc = desc;
        return D3D_OK;
    }
    // No table entry matched every flag set in the search.
    return DDERR_NOTFOUND;
}

}  // namespace rm
