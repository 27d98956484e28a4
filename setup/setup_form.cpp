/*
 * Builds the dialog, runs its life cycle, and drives the refresh that reads every page back from
 * the device. The controls are made on the first showing. Each activation that starts an edit
 * takes the Cancel record, refreshes the pages and shows the selected driver's description. Hiding
 * releases the device interfaces. RefreshPages takes the first Retained Mode device, then fills
 * the viewports, capabilities and drivers with FUpdating set, so handlers ignore the selections
 * made while filling.
 */
#include "setup/setup_form.h"

#include "d3dvcs/vport_data.h"
#include "platform/sys/executable_path.h"
#include "platform/ui/buttons.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/page_control.h"

TSetupForm* SetupForm = nullptr;

TSetupForm::TSetupForm(QWidget* Owner) : TForm(Owner)
{
    SetUpWindow();
    // The INI path is the executable's own path with its extension replaced by ".ini".
    FIniFileName = QString::fromStdString(ChangeFileExt(ExecutablePath(), ".ini"));
    Direct3DRMCreate(&FRM);
    OnActivate = [this](QObject* Sender) { FormActivate(Sender); };
    OnHide = [this](QObject* Sender) { FormHide(Sender); };
}

TSetupForm::~TSetupForm()
{
    OnActivate = nullptr;
    OnHide = nullptr;
    if (PageControl) {
        // Destroyed while still editing: let go of the device as hiding would.
        DropDevice();
        FreeRenderStateTable();
    }
    if (FRM) {
        FRM->Release();
        FRM = nullptr;
    }
}

void TSetupForm::EnsureControls()
{
    // The controls are built only once; later showings return here at once.
    if (PageControl) return;
    CreateControls();
    // Without a Retained Mode object there is nothing to edit, so the render state table is not
    // built and the whole page control is disabled.
    if (FRM)
        BuildRenderStateTable();
    else
        PageControl->setEnabled(false);
}

void TSetupForm::setVisible(bool visible)
{
    if (visible) EnsureControls();
    TForm::setVisible(visible);
}

void TSetupForm::FormActivate(QObject*)
{
    // Activation after a box the dialog showed itself (an error message) is no new edit: the
    // Cancel record stays the one taken when the dialog opened.
    if (FEditing) return;
    FEditing = true;
    // Drops the viewports of any earlier Cancel record before BeginEdit takes a new one.
    FreeSavedViewports();
    PageControl->SetActivePage(tsRMDevice);
    BeginEdit();
}

void TSetupForm::FormHide(QObject*)
{
    FEditing = false;
    DropDevice();
}

void TSetupForm::BeginEdit()
{
    TakeSnapshot();
    RefreshPages();
    // Puts the description of the driver that FillDriverList selected into the memo, so a
    // double-click has a GUID to read.
    lbDriversClick(lbDrivers);
    // OK and Save stay disabled until a change calls MarkChanged.
    btnOk->setEnabled(false);
    btnSave->setEnabled(false);
}

void TSetupForm::DropDevice()
{
    if (FD3DDevice) {
        FD3DDevice->Release();
        FD3DDevice = nullptr;
    }
    if (FRMDevice) {
        FRMDevice->Release();
        FRMDevice = nullptr;
    }
    FreeSavedViewports();
    FreeDriverTexts();
}

void TSetupForm::AcquireDevice()
{
    if (!FRM) return;
    // Releases the previously held device first, so that each refresh holds only one reference.
    if (FRMDevice) {
        FRMDevice->Release();
        FRMDevice = nullptr;
    }
    IDirect3DRMDeviceArray* devices = nullptr;
    FRM->GetDevices(&devices);
    if (!devices) return;
    const DWORD n = devices->GetSize();
    // Only the first device of the array is edited. The tab caption shows the total, for example
    // "RM Device 1[2]" for two devices.
    if (n > 0) devices->GetElement(0, &FRMDevice);
    devices->Release();
    if (n > 0) tsRMDevice->SetCaption(QStringLiteral("RM Device 1[%1]").arg(n));
}

void TSetupForm::RefreshPages()
{
    AcquireDevice();
    if (!FRMDevice) {
        PageControl->setEnabled(false);
        return;
    }
    // Handlers check FUpdating and do nothing while the controls are being filled
    // programmatically.
    FUpdating = true;
    FillViewportList();
    // Must run before FillDriverList, which marks the "[Current]" item by FDeviceDesc's colour
    // model.
    ReadDeviceCaps();
    FillDriverList();
    PageControl->setEnabled(true);
    ShowDevice();
    FUpdating = false;
}

void TSetupForm::ReadDeviceCaps()
{
    if (!FRMDevice) return;
    if (FD3DDevice) {
        FD3DDevice->Release();
        FD3DDevice = nullptr;
    }
    FRMDevice->GetDirect3DDevice(&FD3DDevice);
    if (!FD3DDevice) return;
    D3DDEVICEDESC hardware{};
    D3DDEVICEDESC emulation{};
    hardware.dwSize = emulation.dwSize = sizeof(D3DDEVICEDESC);
    FD3DDevice->GetCaps(&hardware, &emulation);
    // A zero colour model in the hardware description means it is not filled, so the emulation
    // description is used instead.
    FDeviceDesc = hardware.dcmColorModel != 0 ? hardware : emulation;
}

void TSetupForm::RedrawScene()
{
    // Renders one frame with a zero time step, so every change shows up without the scene
    // advancing.
    if (FRMDevice && FRM) FRM->Tick(0.0f);
}

void TSetupForm::MarkChanged()
{
    btnOk->setEnabled(true);
    btnSave->setEnabled(true);
}

void TSetupForm::SelectComboItem(TComboBox* Combo, const QString& Text)
{
    const int index = Combo->IndexOf(Text);
    // Text that is not among the items selects the "UNKNOWN" item instead.
    Combo->SetItemIndex(index >= 0 ? index : Combo->IndexOf(QStringLiteral("UNKNOWN")));
}

bool TSetupForm::IsComboItemSelected(TComboBox* Combo, const QString& Text)
{
    // Compares the text's index with the selected index.
    return Combo->IndexOf(Text) == Combo->ItemIndex();
}
