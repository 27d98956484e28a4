// The page "RM Viewports": the device's viewports and the settings of the selected one.
#include "setup/setup_form.h"

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/float_text.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "rmkit/object_names.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

// Formats a viewport value with two decimals for the edit boxes. ShowViewport sets
// DecimalSeparator to '.' before calling this, so a back distance of 5 shows as 5.00.
QString TwoDecimals(D3DVALUE value) { return FloatToStrFixed(value, 2); }

}  // namespace

// Rebuilds the list from the device's current viewports and then shows the selected one. Without a
// device the list is left as it was.
void TSetupForm::FillViewportList()
{
    if (!FRMDevice) return;
    // The old selection is read before Clear empties the list, so it can be restored afterwards.
    const int selected = lbVports->ItemIndex();
    lbVports->Clear();
    IDirect3DRMViewportArray* viewports = nullptr;
    FRMDevice->GetViewports(&viewports);
    if (!viewports) return;
    const DWORD size = viewports->GetSize();
    // With no viewports the list stays empty and ShowViewport is not called, so the labels and
    // edits keep whatever they last showed.
    if (size == 0) {
        viewports->Release();
        return;
    }
    for (DWORD i = 0; i < size; ++i) {
        IDirect3DRMViewport* viewport = nullptr;
        viewports->GetElement(i, &viewport);
        if (!viewport) continue;
        // The name as its INI section is named (cut to 255 characters when longer).
        const char* name = ObjectName(viewport);
        // An unnamed viewport is listed by its array index. For example, an unnamed viewport at
        // index 2 becomes "NONAME_2", and skipped null elements still count toward the index.
        const QString text = name && *name ? QString::fromLocal8Bit(name) : QStringLiteral("NONAME_%1").arg(i);
        // The item keeps the viewport without a reference; its viewport control owns it.
        lbVports->AddItem(text, viewport);
        viewport->Release();
    }
    viewports->Release();
    // A list that became shorter keeps its last item selected.
    lbVports->SetItemIndex(selected == -1 ? 0 : std::min(selected, lbVports->Count() - 1));
    ShowViewport();
}

// Sets FVport from the selected item's stored pointer, even when that pointer is null. Returns
// false for an empty list or a null pointer, and each handler stops on false.
bool TSetupForm::TakeSelectedViewport()
{
    if (lbVports->Count() == 0) return false;
    FVport = static_cast<IDirect3DRMViewport*>(lbVports->Objects(lbVports->ItemIndex()));
    return FVport != nullptr;
}

void TSetupForm::ShowViewport()
{
    if (!TakeSelectedViewport()) return;
    // The key handlers parse with the same '.' separator, so the text written here reads back
    // unchanged.
    DecimalSeparator = QLatin1Char('.');
    laXOffset->SetCaption(QString::number(FVport->GetX()));
    laYOffset->SetCaption(QString::number(FVport->GetY()));
    laVWidth->SetCaption(QString::number(FVport->GetWidth()));
    laVHeight->SetCaption(QString::number(FVport->GetHeight()));
    {
        // Filling the controls is no user change.
        const QSignalBlocker perspective(rbPerspective);
        const QSignalBlocker orthographic(rbOrthographic);
        const QSignalBlocker scale(cbScale);
        // Each radio button is set from its own test, so a projection other than these two leaves
        // both unchecked.
        const D3DRMPROJECTIONTYPE projection = FVport->GetProjection();
        rbPerspective->SetChecked(projection == D3DRMPROJECT_PERSPECTIVE);
        rbOrthographic->SetChecked(projection == D3DRMPROJECT_ORTHOGRAPHIC);
        cbScale->SetChecked(FVport->GetUniformScaling() != 0);
    }
    edBack->SetText(TwoDecimals(FVport->GetBack()));
    edFront->SetText(TwoDecimals(FVport->GetFront()));
    edField->SetText(TwoDecimals(FVport->GetField()));
    D3DVALUE left = 0, right = 0, bottom = 0, top = 0;
    FVport->GetPlane(&left, &right, &bottom, &top);
    edLeft->SetText(TwoDecimals(left));
    edRight->SetText(TwoDecimals(right));
    edBottom->SetText(TwoDecimals(bottom));
    edTop->SetText(TwoDecimals(top));
}

void TSetupForm::lbVportsClick(QObject*) { ShowViewport(); }

// Shared by both projection radio buttons and the scale box. For every sender, the projection
// follows whichever radio is checked. FUpdating stops the handler while the form is filling
// itself.
void TSetupForm::AnyVportClick(QObject* Sender)
{
    if (FUpdating) return;
    if (!TakeSelectedViewport()) return;
    if (rbPerspective->Checked())
        FVport->SetProjection(D3DRMPROJECT_PERSPECTIVE);
    else if (rbOrthographic->Checked())
        FVport->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    // Only the scale box changes uniform scaling, so a radio click leaves it as it was.
    if (Sender == cbScale) FVport->SetUniformScaling(cbScale->Checked() ? TRUE : FALSE);
    RedrawScene();
    // Re-reading the viewport shows the values it actually holds after the change.
    ShowViewport();
    MarkChanged();
}

// Acts only on Enter (13) in an edit the user has changed, and applies its value to the back,
// front or field distance.
void TSetupForm::VPortKeyPress(QObject* Sender, char& Key)
{
    if (Key != 13) return;
    auto* edit = qobject_cast<TEdit*>(Sender);
    if (!edit || !edit->Modified()) return;
    if (!TakeSelectedViewport()) return;
    DecimalSeparator = QLatin1Char('.');
    try {
        // If the text does not parse, the exception skips the setter and Modified stays set.
        // ShowViewport below then puts the viewport's current value back in the box.
        const D3DVALUE value = ToSingle(StrToFloat(edit->Text()));
        if (edit == edBack) FVport->SetBack(value);
        else if (edit == edFront) FVport->SetFront(value);
        else if (edit == edField) FVport->SetField(value);
        MarkChanged();
        // Clearing Modified means a second Enter without new typing does nothing.
        edit->SetModified(false);
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    RedrawScene();
    ShowViewport();
}

// Enter in any plane edit parses all four edits, whether changed or not. One bad value throws
// before SetPlane, so the plane keeps all four old values.
void TSetupForm::AnyPlaneKeyPress(QObject*, char& Key)
{
    if (Key != 13) return;
    if (!TakeSelectedViewport()) return;
    DecimalSeparator = QLatin1Char('.');
    try {
        const D3DVALUE left = ToSingle(StrToFloat(edLeft->Text()));
        const D3DVALUE right = ToSingle(StrToFloat(edRight->Text()));
        const D3DVALUE bottom = ToSingle(StrToFloat(edBottom->Text()));
        const D3DVALUE top = ToSingle(StrToFloat(edTop->Text()));
        FVport->SetPlane(left, right, bottom, top);
        MarkChanged();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    RedrawScene();
    ShowViewport();
}
