// The page "Render State": composing the list with Add and Delete, executing it on the
// immediate-mode device, and saving it.
#include "setup_fixture.h"

#include "platform/rm/devices/device_impl.h"

#include <QFile>

namespace {

QStringList Lines(TListBox* list) { return list->Items(); }

// Puts a box in front of the default camera so that every frame draws triangles.
void AddBox(TD3dView& view)
{
    IDirect3DRMMeshBuilder* box = nullptr;
    // The device behind the view must exist, so the fixture has to have built the view before this
    // call.
    ASSERT_EQ(view.IRM->CreateMeshBuilder(&box), D3DRM_OK);
    D3DVECTOR corners[8];
    // Bit 0 picks x, bit 1 picks y and bit 2 picks z, so the corners span -1 to 1 in x and y and 5
    // to 7 in z.
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, 6.0f + ((i & 4) ? 1.0f : -1.0f)};
    D3DVECTOR normal{0, 0, -1};
    // Each face is a vertex count followed by vertex and normal index pairs, and a 0 ends the
    // list. This gives the quads at z = 5 and z = 7, all using the single normal.
    DWORD faces[] = {4, 0, 0, 2, 0, 3, 0, 1, 0, 4, 4, 0, 5, 0, 7, 0, 6, 0, 0};
    ASSERT_EQ(box->AddFaces(8, corners, 1, &normal, faces, nullptr), D3DRM_OK);
    view.IScene->AddVisual(box);
    // The scene holds its own reference after AddVisual, so this one is released.
    box->Release();
}

TEST_F(SetupFormTest, ChoosingAStateOffersItsValuesNoneSelected)
{
    Open();
    // The state combo offers the four states of the table, with none chosen at first.
    EXPECT_EQ(Form->RSTypeCombo->Count(), 4);
    EXPECT_EQ(Form->RSTypeCombo->ItemIndex(), -1);
    EXPECT_EQ(Form->RSValCombo->Count(), 0);
    Choose(Form->RSTypeCombo, "D3DRENDERSTATE_ZFUNC=23");
    EXPECT_EQ(Form->RSValCombo->Items(),
              (QStringList{"D3DCMP_NEVER=1", "D3DCMP_LESS=2", "D3DCMP_EQUAL=3", "D3DCMP_LESSEQUAL(def)=4",
                           "D3DCMP_GREATER=5", "D3DCMP_NOTEQUAL=6", "D3DCMP_GREATEREQUAL=7", "D3DCMP_ALWAYS=8"}));
    // Choosing a state refills the value combo but selects no value, so Add needs an explicit
    // choice.
    EXPECT_EQ(Form->RSValCombo->ItemIndex(), -1);
}

TEST_F(SetupFormTest, AddKeepsOneLinePerStateInPlaceAndDeleteTakesTheSelectedLine)
{
    Open();
    struct Step {
        const char* State;  // nullptr: none chosen
        const char* Value;  // nullptr: none chosen
        QStringList Expected;
    };
    // Adding a listed state again replaces its line where it stands, as the fourth step does for
    // CULLMODE. Add with no value removes that state's line, as the fifth step does. For a state
    // that is not listed, as in the sixth step, it changes nothing.
    const Step steps[] = {
        {"D3DRENDERSTATE_CULLMODE=22", "D3DCULL_NONE=1", {"D3DRENDERSTATE_CULLMODE=1"}},
        {"D3DRENDERSTATE_ZENABLE=7", "FALSE(def)=0", {"D3DRENDERSTATE_CULLMODE=1", "D3DRENDERSTATE_ZENABLE=0"}},
        {"D3DRENDERSTATE_ZWRITEENABLE=14", "TRUE(def)=1",
         {"D3DRENDERSTATE_CULLMODE=1", "D3DRENDERSTATE_ZENABLE=0", "D3DRENDERSTATE_ZWRITEENABLE=1"}},
        {"D3DRENDERSTATE_CULLMODE=22", "D3DCULL_CW=2",
         {"D3DRENDERSTATE_CULLMODE=2", "D3DRENDERSTATE_ZENABLE=0", "D3DRENDERSTATE_ZWRITEENABLE=1"}},
        {"D3DRENDERSTATE_ZENABLE=7", nullptr, {"D3DRENDERSTATE_CULLMODE=2", "D3DRENDERSTATE_ZWRITEENABLE=1"}},
        {"D3DRENDERSTATE_ZFUNC=23", nullptr, {"D3DRENDERSTATE_CULLMODE=2", "D3DRENDERSTATE_ZWRITEENABLE=1"}},
    };
    for (const Step& step : steps) {
        if (step.State) Choose(Form->RSTypeCombo, step.State);
        if (step.Value) Choose(Form->RSValCombo, step.Value);
        Form->btnAdd->click();
        EXPECT_EQ(Lines(Form->lbRS), step.Expected) << step.State << " " << (step.Value ? step.Value : "-");
    }

    // Delete with no line selected leaves both lines.
    Form->btnDelete->click();  // no line selected
    EXPECT_EQ(Lines(Form->lbRS).size(), 2);
    Form->lbRS->SetItemIndex(0);
    Form->btnDelete->click();
    EXPECT_EQ(Lines(Form->lbRS), QStringList{"D3DRENDERSTATE_ZWRITEENABLE=1"});
}

TEST_F(SetupFormTest, ExecuteLocksEveryListedStateAndRendersOnceWithoutEnablingOkOrSave)
{
    AddBox(*View);
    Open();
    Form->lbRS->AddItem("D3DRENDERSTATE_CULLMODE=1");
    Form->lbRS->AddItem("D3DRENDERSTATE_ZFUNC=8");

    // The counter difference separates what Execute drew from what one ordinary Tick draws next.
    const DWORD before = Device()->GetTrianglesDrawn();
    Form->btnExec->click();
    const DWORD byExecute = Device()->GetTrianglesDrawn() - before;
    View->IRM->Tick(0.0f);
    const DWORD oneFrame = Device()->GetTrianglesDrawn() - before - byExecute;
    // The box guarantees a frame draws triangles, so the equality below cannot pass as zero
    // against zero.
    EXPECT_GT(oneFrame, 0u);
    EXPECT_EQ(byExecute, oneFrame) << "one frame rendered";

    // The state table is reached through the concrete device; each listed line must have set its
    // value and locked it.
    const rm::RenderStateTable& states = static_cast<rm::Device*>(Device())->States();
    EXPECT_EQ(states.Value(D3DRENDERSTATE_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_TRUE(states.Locked(D3DRENDERSTATE_CULLMODE));
    EXPECT_EQ(states.Value(D3DRENDERSTATE_ZFUNC), DWORD(D3DCMP_ALWAYS));
    EXPECT_TRUE(states.Locked(D3DRENDERSTATE_ZFUNC));
    // Executing the list is not counted as a change of settings.
    EXPECT_FALSE(Form->btnOk->isEnabled());
    EXPECT_FALSE(Form->btnSave->isEnabled());
}

TEST_F(SetupFormTest, SaveAfterExecuteWritesTheComposedList)
{
    Open();
    Choose(Form->RSTypeCombo, "D3DRENDERSTATE_CULLMODE=22");
    Choose(Form->RSValCombo, "D3DCULL_NONE=1");
    Form->btnAdd->click();
    Choose(Form->RSTypeCombo, "D3DRENDERSTATE_ZENABLE=7");
    Choose(Form->RSValCombo, "FALSE(def)=0");
    Form->btnAdd->click();
    Form->btnExec->click();
    // Execute alone leaves Save disabled, so another change is needed before saving.
    Form->cbDither->click();  // a change enables Save
    ASSERT_TRUE(Form->btnSave->isEnabled());
    Form->btnSave->click();

    QFile file(Form->IniFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The lines are written in the order they were listed.
    EXPECT_TRUE(file.readAll().contains("[RenderStates]\nD3DRENDERSTATE_CULLMODE=1\nD3DRENDERSTATE_ZENABLE=0\n"));
}

}  // namespace
