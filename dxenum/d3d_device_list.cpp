/*
 * Collects the default driver's Direct3D devices into the global list, with one record per device
 * keyed by its GUID text. EnumerateD3DDevices empties the list, then passes the callback to
 * EnumDevices, which calls it once per device.
 */
#include "dxenum/d3d_device_list.h"

#include "rmkit/device_search.h"

std::unique_ptr<TD3DDescList> D3DDeviceList;

void ClearD3DDeviceList() { ClearRecordList(D3DDeviceList); }

HRESULT EnumD3DDevicesCallback(GUID* guid, LPSTR description, LPSTR name, D3DDEVICEDESC* hardware,
                               D3DDEVICEDESC* emulation, LPVOID /*context*/)
{
    auto desc = std::make_unique<TD3DDesc>();
    if (guid)
        desc->Guid = *guid;
    desc->Description = description ? description : "";
    desc->Name = name ? name : "";
    // A hardware description whose colour model is 0 counts as no hardware, so the emulation
    // description is stored instead.
    if (hardware && hardware->dcmColorModel != 0) {
        desc->Hardware = true;
        desc->DeviceDesc = *hardware;
    } else if (emulation) {
        desc->DeviceDesc = *emulation;
    }
    std::string guidText = GuidToString(desc->Guid);
    AddRecord(D3DDeviceList, std::move(guidText), std::move(desc));
    return D3DENUMRET_OK;
}

bool EnumerateD3DDevices()
{
    const rm::RefPtr<IDirect3D> direct3D = DefaultDirect3D();
    if (!direct3D)
        return false;
    ClearD3DDeviceList();
    direct3D->EnumDevices(EnumD3DDevicesCallback, nullptr);
    return true;
}
