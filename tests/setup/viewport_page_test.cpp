/*
 * These tests cover the viewport page. They check that viewports are listed by name or position
 * and that their values are shown with two decimals. They check that edits, radio buttons and the
 * scaling box change only the selected viewport. They also cover bad and out-of-range numbers, an
 * Enter on an unchanged edit, and the four plane edits being read together. SettingsOf packs a
 * viewport's values into one float vector so whole viewports compare in one expectation.
 */
#include "setup_fixture.h"

namespace {

// Projection, scaling, clipping planes, field and plane of a viewport, for comparing.
std::vector<float> SettingsOf(IDirect3DRMViewport* vp)
{
    D3DVALUE l = 0, r = 0, b = 0, t = 0;
    vp->GetPlane(&l, &r, &b, &t);
    // Projection and the scaling flag are turned into floats so every value fits one vector.
    return {float(vp->GetProjection()), float(vp->GetUniformScaling()), vp->GetBack(), vp->GetFront(), vp->GetField(), l, r, b, t};
}

TEST_F(SetupFormTest, ViewportsAreListedByNameOrPosition)
{
    // A viewport without a name is listed as NONAME_ followed by its position, here 1.
    Right->IRMVport->SetName(nullptr);
    Open();
    EXPECT_EQ(Form->lbVports->Items(), (QStringList{"LefPort", "NONAME_1"}));
    EXPECT_EQ(Form->lbVports->ItemIndex(), 0) << "with none selected before, the first one";
    // Each list item carries its viewport pointer.
    EXPECT_EQ(Form->lbVports->Objects(1), Right->IRMVport);
}

TEST_F(SetupFormTest, ViewportValuesInTwoDecimals)
{
    Left->IRMVport->SetBack(100);
    Left->IRMVport->SetFront(0.1f);
    Left->IRMVport->SetField(1);
    Open();
    EXPECT_EQ(Form->edFront->Text(), "0.10");
    EXPECT_EQ(Form->edBack->Text(), "100.00");
    EXPECT_EQ(Form->edField->Text(), "1.00");
    EXPECT_EQ(Form->edLeft->Text(), "-1.00");
    EXPECT_EQ(Form->edTop->Text(), "1.00");
    // Offsets and sizes are whole pixels, shown without decimals.
    EXPECT_EQ(Form->laXOffset->Caption(), "0");
    EXPECT_EQ(Form->laVWidth->Caption(), QString::number(Left->IRMVport->GetWidth()));
}

TEST_F(SetupFormTest, SelectingAnotherViewportChangesNothing)
{
    Open();
    const auto left = SettingsOf(Left->IRMVport);
    const auto right = SettingsOf(Right->IRMVport);
    // setCurrentRow emits the selection signal, as a user's click does.
    Form->lbVports->setCurrentRow(1);  // as the user's selection does
    EXPECT_EQ(Form->laXOffset->Caption(), QString::number(Right->IRMVport->GetX()));
    EXPECT_EQ(SettingsOf(Left->IRMVport), left);
    EXPECT_EQ(SettingsOf(Right->IRMVport), right);
    // Selecting another viewport is not a change, so Ok stays disabled.
    EXPECT_FALSE(Form->btnOk->isEnabled());

    // A change on another page refreshes the list; the selection stays where it was.
    Form->cbDither->click();
    EXPECT_EQ(Form->lbVports->ItemIndex(), 1);
}

TEST_F(SetupFormTest, ProjectionAndScalingGoToTheSelectedViewport)
{
    Left->IRMVport->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    Open();
    EXPECT_TRUE(Form->rbOrthographic->Checked());
    Form->rbPerspective->click();
    EXPECT_EQ(Left->IRMVport->GetProjection(), D3DRMPROJECT_PERSPECTIVE);
    EXPECT_TRUE(Form->btnOk->isEnabled());

    // "Uniform Scaling" also sets the projection again from the radio buttons.
    Left->IRMVport->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    const BOOL uniform = Left->IRMVport->GetUniformScaling();
    Form->cbScale->click();
    EXPECT_EQ(Left->IRMVport->GetProjection(), D3DRMPROJECT_PERSPECTIVE);
    // The click toggles uniform scaling.
    EXPECT_EQ(Left->IRMVport->GetUniformScaling(), uniform ? FALSE : TRUE);
}

TEST_F(SetupFormTest, BadNumberShowsTheConversionErrorAndChangesNothing)
{
    Left->IRMVport->SetBack(100);
    Open();
    TypeAndEnter(Form->edBack, "1,5");
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    // The error quotes the rejected text and uses a stop icon with only an OK button.
    EXPECT_EQ(Boxes.Shown()[0].Text, "'1,5' is not a valid floating point value");
    EXPECT_EQ(Boxes.Shown()[0].Flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(Left->IRMVport->GetBack(), 100.0f);
    EXPECT_EQ(Form->edBack->Text(), "100.00") << "the edit shows the viewport again";
    // A refused number is not a change, so Ok stays disabled.
    EXPECT_FALSE(Form->btnOk->isEnabled());

    TypeAndEnter(Form->edBack, "2.5");
    EXPECT_EQ(Left->IRMVport->GetBack(), 2.5f);
    EXPECT_EQ(Form->edBack->Text(), "2.50");
    EXPECT_TRUE(Form->btnOk->isEnabled());
}

TEST_F(SetupFormTest, EnterInAnUnchangedEditDoesNothing)
{
    Open();
    TypeAndEnter(Form->edFront, "0.5");
    EXPECT_EQ(Left->IRMVport->GetFront(), 0.5f);
    // Changed behind the dialog's back: a second Enter must not apply the edit's text again.
    Left->IRMVport->SetFront(2);
    // Enter applies only an edit whose text changed since it was shown. "0.50" is unchanged, so
    // the viewport keeps 2 and the edit is not refreshed.
    QTest::keyClick(Form->edFront, Qt::Key_Return);
    EXPECT_EQ(Left->IRMVport->GetFront(), 2.0f);
    EXPECT_EQ(Form->edFront->Text(), "0.50") << "nothing was rendered or read back";
}

TEST_F(SetupFormTest, PlaneIsSetFromAllFourEditsOrNotAtAll)
{
    Left->IRMVport->SetField(1);
    Open();
    // Enter in any plane edit reads all four edits. Here that gives left -2, the right typed
    // earlier as 3, and the shown bottom -1 and top 1.
    Form->edRight->SetText("3");  // typed earlier without Enter
    TypeAndEnter(Form->edLeft, "-2");
    D3DVALUE l = 0, r = 0, b = 0, t = 0;
    Left->IRMVport->GetPlane(&l, &r, &b, &t);
    EXPECT_EQ(std::vector<float>({l, r, b, t}), std::vector<float>({-2, 3, -1, 1}));

    // The bad top raises one box and the edit shows 1.00 again. The later Enter in bottom then
    // reads left -5, right 3, bottom -4 and top 1.
    TypeAndEnter(Form->edTop, "x");
    Form->edLeft->SetText("-5");
    TypeAndEnter(Form->edBottom, "-4");
    EXPECT_EQ(Boxes.Shown().size(), 1u) << "the bad top is shown once, then rewritten";
    Left->IRMVport->GetPlane(&l, &r, &b, &t);
    EXPECT_EQ(std::vector<float>({l, r, b, t}), std::vector<float>({-5, 3, -4, 1}));
}

TEST_F(SetupFormTest, HugeNumberIsRefusedByTheViewportNotACrash)
{
    Left->IRMVport->SetBack(100);
    Open();
    // 1e300 is beyond the range of a float. No box is shown, the back plane keeps 100, and the
    // edit shows that value again.
    TypeAndEnter(Form->edBack, "1e300");
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_EQ(Left->IRMVport->GetBack(), 100.0f);
    EXPECT_EQ(Form->edBack->Text(), "100.00");
}

}  // namespace
