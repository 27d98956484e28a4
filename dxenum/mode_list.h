#pragma once
// The display modes that suit a chosen Direct3D device on a chosen display driver.

#include <memory>
#include <string>

#include "dxenum/d3d_device_list.h"
#include "dxenum/record_list.h"
#include "platform/rm/interface/ddraw.h"

// One display mode.
struct TModeDesc {
    int Width = 0;     // pixels
    int Height = 0;    // pixels
    int BitCount = 0;  // bits per pixel
};

using TModeDescList = TRecordList<TModeDesc>;

// Item text: ModeText of the mode; attached: its TModeDesc. Null until first cleared or filled.
extern std::unique_ptr<TModeDescList> ModeList;

// What the caller of the mode enumeration passes as its context.
struct TModeFilter {
    DWORD ExtraVideoMemory = 0;       // bytes that may be counted as free besides the driver's
    const TD3DDesc* Device = nullptr;  // the device that is to render (null: take every mode)
    DDCAPS DriverCaps;                 // the display driver's capabilities
};

// "640x480x16"; the 8-bit modes 320 by 200 and 320 by 240 get " (ModeX)" after it.
std::string ModeText(int width, int height, int bitCount);

// Creates ModeList on first use, else deletes its records and empties it.
void ClearModeList();

// The mode-enumeration callback; context is a TModeFilter (without one nothing is added).
// A hardware device takes only modes whose three buffers fit in the free video memory and
// whose depth it can render to; a software device takes every mode. Always goes on (1).
HRESULT EnumModesCallback(DDSURFACEDESC* mode, LPVOID context);
