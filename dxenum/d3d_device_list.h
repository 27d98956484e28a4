#pragma once
// The machine's Direct3D devices: one record per enumerated device, listed under its GUID text.

#include <memory>
#include <string>

#include "dxenum/record_list.h"
#include "platform/rm/interface/d3d_device.h"

// One enumerated Direct3D device.
struct TD3DDesc {
    bool Hardware = false;  // the enumeration gave a hardware description (colour model not 0)
    GUID Guid;
    std::string Description;
    std::string Name;
    D3DDEVICEDESC DeviceDesc;  // the hardware description if Hardware, else the emulation one
};

using TD3DDescList = TRecordList<TD3DDesc>;

// Item text: the device's GUID in registry text form; attached: its TD3DDesc. Null until the
// first enumeration; then it holds the devices of the latest enumeration that ran.
extern std::unique_ptr<TD3DDescList> D3DDeviceList;

// Creates D3DDeviceList on first use, else deletes its records and empties it.
void ClearD3DDeviceList();

// The device-enumeration callback: appends the device to D3DDeviceList. Always goes on (1).
HRESULT EnumD3DDevicesCallback(GUID* guid, LPSTR description, LPSTR name, D3DDEVICEDESC* hardware,
                               D3DDEVICEDESC* emulation, LPVOID context);

// Enumerates the devices of the default display driver anew into D3DDeviceList. When the
// display driver or its Direct3D interface is missing the list keeps the last enumeration's
// devices and the result is false.
bool EnumerateD3DDevices();
