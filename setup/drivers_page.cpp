// The page "Drivers": the machine's 3D devices, listed anew by every refresh, the description
// of the one the user picked, and the switch of the game's view onto that device.
#include "setup/setup_form.h"

#include "d3dvcs/d3d_view.h"
#include "dxenum/d3d_device_list.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/memo.h"
#include "setup/driver_text.h"

void TSetupForm::FreeDriverTexts()
{
    lbDrivers->Clear();
    FDriverTexts.clear();
}

void TSetupForm::FillDriverList()
{
    FreeDriverTexts();
    // When the devices cannot be enumerated the list of the last enumeration stands.
    EnumerateD3DDevices();
    for (TDriverEntry& entry : DriverEntries(D3DDeviceList.get(), FDeviceDesc.dcmColorModel)) {
        FDriverTexts.push_back(std::make_unique<QStringList>(std::move(entry.Lines)));
        lbDrivers->AddItem(entry.ItemText, FDriverTexts.back().get());
    }
    lbDrivers->SetItemIndex(0);
}

void TSetupForm::lbDriversClick(QObject*)
{
    if (lbDrivers->Count() == 0) return;
    if (const auto* lines = static_cast<const QStringList*>(lbDrivers->Objects(lbDrivers->ItemIndex())))
        DriversMemo->SetLines(*lines);
}

void TSetupForm::lbDriversKeyDown(QObject* Sender, int Key, TShiftState)
{
    if (Key == VK_RETURN) lbDriversDblClick(Sender);
}

void TSetupForm::lbDriversDblClick(QObject*)
{
    if (!View) return;
    // The switch concerns the device whose description the memo shows; a memo without a GUID
    // text in its second line (no device shown yet) switches nothing.
    const std::optional<GUID> driver = DriverGuidFromLines(DriversMemo->Lines());
    if (!driver) return;
    DropDevice();
    View->CreateDevice(&*driver);
    BeginEdit();
    RedrawScene();
}
