#pragma once
// Finding a Direct3D device suited to the display, and the display's colour depth as a
// bit-depth flag.

#include "platform/rm/interface/d3d_device.h"
#include "platform/rm/interface/ref_ptr.h"

// The Direct3D object of the default display driver; null when it cannot be had.
rm::RefPtr<IDirect3D> DefaultDirect3D();

// The DDBD_* flag of a colour depth in bits per pixel (1, 2, 4, 8, 16, 24, 32); 0 for any other.
DWORD BitDepthFlag(int bitsPerPixel);

// The flag of the display's current depth. The depth comes from the screen metrics: once the
// application object is set up, the primary screen's depth as the window system tells it
// (Qt's offscreen platform tells 32 bits); before that, or for a screen that tells none,
// 32 bits per pixel, so the flag is DDBD_32.
DWORD DisplayDepthFlag();

// A device of the colour model that draws triangles without culling: the GUID of the first
// such device of the default display driver, or null. When the device found is a hardware one
// that cannot render at the display's depth, a software device is looked for instead.
// The GUID lives in a record shared by all calls; the next call overwrites it.
GUID* FindDeviceGuid(D3DCOLORMODEL colorModel);

// The search of FindDeviceGuid on a given Direct3D object and display depth flag.
GUID* FindDeviceGuidOn(IDirect3D* d3d, D3DCOLORMODEL colorModel, DWORD displayDepthFlag);
