#pragma once
// The software drivers this library offers: each with its GUID, name, description and
// capabilities, and their enumeration and search (what IDirect3D answers). The first is the
// default driver.

#include <cstddef>

#include "platform/rm/interface/d3d_device.h"
#include "platform/rm/interface/d3d_types.h"

namespace rm {

struct DriverInfo {
    GUID guid;
    const char* name;
    const char* description;
    D3DCOLORMODEL colorModel;
};

// The drivers in enumeration order: RGB first (the default), then mono.
const DriverInfo* Drivers();
std::size_t DriverCount();
// The driver with that GUID; null GUID: the default driver; unknown: null.
const DriverInfo* FindDriver(const GUID* guid);
// The driver's description as a software (emulation) device; dwSize set to the full size.
D3DDEVICEDESC DriverDescription(const DriverInfo& driver);

// IDirect3D::EnumDevices: calls back once per driver, in order, until the callback cancels; each
// call gets copies of the texts and records, which it may change. May throw std::bad_alloc.
HRESULT EnumerateDrivers(LPD3DENUMDEVICESCALLBACK callback, LPVOID context);
// IDirect3D::FindDevice: the first driver that matches every criterion flagged in search.
HRESULT FindDriverMatching(D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result);

}  // namespace rm
