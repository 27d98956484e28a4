#pragma once
// The machine's display (DirectDraw) drivers with their capabilities.

#include <memory>
#include <optional>
#include <string>

#include "dxenum/record_list.h"
#include "platform/rm/interface/ddraw.h"

// One display driver.
struct TDDDesc {
    std::optional<GUID> Guid;  // none for the primary display driver
    std::string Description;
    std::string Name;
    DDCAPS DriverCaps;  // the driver's hardware capabilities
    DDCAPS HelCaps;     // the emulation layer's capabilities
};

using TDDDescList = TRecordList<TDDDesc>;

// Item text: the driver's GUID in registry text form, empty for the primary driver;
// attached: its TDDDesc. Null until first cleared or filled.
extern std::unique_ptr<TDDDescList> DDDriverList;

// Creates DDDriverList on first use, else deletes its records and empties it.
void ClearDDDriverList();

// The driver-enumeration callback: appends the driver with its capabilities to DDDriverList.
// A driver without a display object (after a warning line) or without capabilities is skipped.
// Always goes on (1).
BOOL EnumDDDriversCallback(GUID* guid, LPSTR description, LPSTR name, LPVOID context);
