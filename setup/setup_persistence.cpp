// The dialog's commit model: the Cancel record taken when editing begins, OK, Cancel, Save and
// the INI file that Save writes.
#include "setup/setup_form.h"

#include "d3dvcs/vport_data.h"
#include "platform/sys/profile.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/float_text.h"
#include "platform/ui/ini_file.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/name_values.h"
#include "rmkit/object_names.h"

void TSetupForm::TakeSnapshot()
{
    if (!FRMDevice) AcquireDevice();
    if (!FRMDevice) return;
    FSavedDither = FRMDevice->GetDither();
    FSavedShades = FRMDevice->GetShades();
    FSavedQuality = FRMDevice->GetQuality();
    FSavedTexQuality = FRMDevice->GetTextureQuality();
    FreeSavedViewports();
    IDirect3DRMViewportArray* viewports = nullptr;
    FRMDevice->GetViewports(&viewports);
    if (!viewports) return;
    for (DWORD i = 0; i < viewports->GetSize(); ++i) {
        IDirect3DRMViewport* viewport = nullptr;
        viewports->GetElement(i, &viewport);
        if (!viewport) continue;
        FSavedViewports.push_back(std::make_unique<TVportData>(viewport));
        viewport->Release();
    }
    viewports->Release();
}

void TSetupForm::RestoreSnapshot()
{
    if (!FRMDevice) return;
    FRMDevice->SetDither(FSavedDither);
    FRMDevice->SetShades(FSavedShades);
    FRMDevice->SetQuality(FSavedQuality);
    FRMDevice->SetTextureQuality(FSavedTexQuality);
    for (const auto& saved : FSavedViewports) saved->Write();
    RedrawScene();
}

void TSetupForm::FreeSavedViewports() { FSavedViewports.clear(); }

void TSetupForm::btnOkClick(QObject*)
{
    SetModalResult(mrOk);
    RedrawScene();
}

void TSetupForm::btnCancelClick(QObject*)
{
    RestoreSnapshot();
    SetModalResult(mrCancel);
    RedrawScene();
}

void TSetupForm::btnSaveClick(QObject*)
{
    TakeSnapshot();
    try {
        WriteIniFile();
    } catch (const Exception& e) {
        Application->ShowException(e);
        return;
    }
    btnSave->setEnabled(false);
}

void TSetupForm::WriteIniFile()
{
    // Every key first, then the file once: a Save writes all of them or, failing, none.
    TMemIniFile ini(FIniFileName);
    const QString device = QStringLiteral("D3DRMDevice");
    ini.WriteBool(device, QStringLiteral("Dither"), FSavedDither != 0);
    ini.WriteInteger(device, QStringLiteral("Shades"), FSavedShades);
    ini.WriteInteger(device, QStringLiteral("Quality"), FSavedQuality);
    ini.WriteInteger(device, QStringLiteral("TexQuality"), FSavedTexQuality);

    for (const auto& saved : FSavedViewports) {
        const char* name = ObjectName(saved->Vport);
        const QString section = QString::fromLocal8Bit(name ? name : "");
        // A name that cannot be read back as a section ("]", a line break, blank) gets none
        // either, so the other viewports' sections and the render states are still written.
        if (section.size() < 2 || !IsProfileSectionName(section.toStdString())) continue;
        ini.WriteInteger(section, QStringLiteral("Projection"), saved->Projection);
        ini.WriteBool(section, QStringLiteral("Uniform"), saved->Uniform);
        const std::pair<const char*, D3DVALUE> values[] = {
            {"Front", saved->Front}, {"Back", saved->Back},     {"Field", saved->Field},
            {"Left", saved->Left},   {"Right", saved->Right},   {"Bottom", saved->Bottom},
            {"Top", saved->Top}};
        for (const auto& [key, value] : values) ini.WriteString(section, QString::fromLatin1(key), FloatToStr(value));
    }

    // The list holds one line per state (btnAddClick), so each line carries its state's value.
    for (const QString& line : lbRS->Items())
        ini.WriteString(QStringLiteral("RenderStates"), NameOf(line), ValueOf(line));
    ini.UpdateFile();
}
