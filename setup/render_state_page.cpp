// The page "Render State": the user composes a list of render states with their values from the
// offered table and executes it on the immediate-mode device. The list lives for the whole run.
#include "setup/setup_form.h"

#include "platform/ui/list_controls.h"
#include "platform/ui/name_values.h"
#include "rmkit/render_state.h"
#include "setup/render_state_table.h"

void TSetupForm::BuildRenderStateTable()
{
    for (const TRenderStateChoice& choice : RenderStateTable()) {
        FRSValueLists.push_back(std::make_unique<QStringList>(choice.Values));
        RSTypeCombo->AddItem(choice.Item, FRSValueLists.back().get());
    }
    RSTypeCombo->SetItemIndex(-1);
    RSValCombo->Clear();
}

void TSetupForm::FreeRenderStateTable()
{
    RSTypeCombo->Clear();
    RSValCombo->Clear();
    FRSValueLists.clear();
}

void TSetupForm::RSTypeComboClick(QObject*)
{
    const auto* values = static_cast<const QStringList*>(RSTypeCombo->Objects(RSTypeCombo->ItemIndex()));
    RSValCombo->SetItems(values ? *values : QStringList());
}

void TSetupForm::btnAddClick(QObject*)
{
    const int state = RSTypeCombo->ItemIndex();
    if (state < 0) return;
    const QString name = NameOf(RSTypeCombo->ItemText(state));
    const int valueIndex = RSValCombo->ItemIndex();
    const QString value = valueIndex < 0 ? QString() : ValueOf(RSValCombo->ItemText(valueIndex));
    // A new state is appended; a state already listed gets the value in its own line, and an
    // empty value removes that line.
    lbRS->SetValues(name, value);
}

void TSetupForm::btnDeleteClick(QObject*)
{
    const int index = lbRS->ItemIndex();
    if (index >= 0) lbRS->Delete(index);
}

void TSetupForm::btnExecClick(QObject*)
{
    if (!FD3DDevice) return;
    for (const QString& line : lbRS->Items())
        if (const auto command = ParseRenderStateLine(line))
            ExecuteRenderState(FD3DDevice, command->State, command->Value);
    RedrawScene();
}
