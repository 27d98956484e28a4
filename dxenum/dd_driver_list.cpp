/*
 * Builds the global display-driver list, with one record per driver holding its hardware and
 * emulation capabilities, filled by the enumeration callback. Clearing creates the list on first
 * use or empties it.
 */
#include "dxenum/dd_driver_list.h"

#include "dxenum/dx_trace.h"
#include "platform/rm/interface/ref_ptr.h"

namespace {
constexpr int kCreateFailedLine = 54;
}  // namespace

std::unique_ptr<TDDDescList> DDDriverList;

void ClearDDDriverList() { ClearRecordList(DDDriverList); }

BOOL EnumDDDriversCallback(GUID* guid, LPSTR description, LPSTR name, LPVOID /*context*/)
{
    rm::RefPtr<IDirectDraw> directDraw;
    // A temporary DirectDraw object is created for each driver only to read its capabilities.
    if (FAILED(DirectDrawCreate(guid, directDraw.put(), nullptr)) || !directDraw) {
        DXTrace(TDXTraceKind::Warning, kCreateFailedLine, "DirectDrawCreate failed");
        return TRUE;
    }
    DDCAPS driverCaps, helCaps;
    // GetCaps needs dwSize set in both structures before the call.
    driverCaps.dwSize = helCaps.dwSize = sizeof(DDCAPS);
    if (FAILED(directDraw->GetCaps(&driverCaps, &helCaps)))
        return TRUE;

    auto desc = std::make_unique<TDDDesc>();
    if (guid)
        desc->Guid = *guid;
    desc->Description = description ? description : "";
    desc->Name = name ? name : "";
    desc->DriverCaps = driverCaps;
    desc->HelCaps = helCaps;
    std::string guidText = guid ? GuidToString(*guid) : std::string();
    AddRecord(DDDriverList, std::move(guidText), std::move(desc));
    return TRUE;
}
