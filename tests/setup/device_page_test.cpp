/*
 * Checks the setup dialog's device page against the fixture's live device: controls are built once
 * at the first showing, opening shows the device's values, and the combos, the dither box and the
 * shades arrows write to the device. Most tests set the device first and then call Open, so the
 * pages show the device as it stands when shown. Looping tests hide the dialog between cases so
 * that each Open shows the new values. OK and Save start disabled, and every change the user makes
 * enables both. The last test runs the form with no device at all.
 */
#include "setup_fixture.h"

#include "platform/rm/immediate/d3d_drivers.h"
#include "setup/render_state_table.h"

#include <QAccessible>
#include <QTabBar>

namespace {

// The dialog is made at start-up and seldom opened: its controls are built at its first showing
// (never twice), and a dialog never shown is destroyed cleanly.
TEST_F(SetupFormTest, ControlsAreBuiltAtTheFirstShowingOnly)
{
    { TSetupForm neverShown(nullptr); }
    // Destroying neverShown without ever showing it must not crash, and the fixture's form, not
    // yet opened, has neither a page control nor any child widget.
    EXPECT_EQ(Form->PageControl, nullptr);
    EXPECT_TRUE(Form->findChildren<QWidget*>().isEmpty());
    Open();
    ASSERT_NE(Form->PageControl, nullptr);
    TPageControl* const built = Form->PageControl;
    // The widget count after the first showing is the baseline that a second Open must not grow.
    const qsizetype controls = Form->findChildren<QWidget*>().size();
    Form->hide();
    Open();
    EXPECT_EQ(Form->PageControl, built);
    EXPECT_EQ(Form->findChildren<QWidget*>().size(), controls);
    // A second fill of the render-state combo would leave its count at double the table's size.
    EXPECT_EQ(Form->RSTypeCombo->Count(), static_cast<int>(RenderStateTable().size()))
        << "the render-state table is filled once";
}

TEST_F(SetupFormTest, OpeningShowsTheDeviceWithOkAndSaveDisabled)
{
    Device()->SetDither(TRUE);  // the refresh checks "Dither:": its click must be ignored
    Open();
    EXPECT_EQ(Form->Caption(), "Direct3D Options Setup");
    EXPECT_EQ(Form->PageControl->ActivePage(), Form->tsRMDevice);
    EXPECT_EQ(Form->tsRMDevice->Caption(), "RM Device 1[1]");
    QStringList tabs;
    for (int i = 0; i < Form->PageControl->PageCount(); ++i) tabs << Form->PageControl->Pages(i)->Caption();
    EXPECT_EQ(tabs, (QStringList{"RM Device 1[1]", "RM Viewports", "Render State", "Drivers"}));
    EXPECT_EQ(Form->laWidth->Caption(), QString::number(Device()->GetWidth()));
    EXPECT_EQ(Form->laVports->Caption(), "2");
    EXPECT_EQ(Form->laShd->Caption(), "32");
    EXPECT_TRUE(Form->cbDither->Checked());
    EXPECT_TRUE(Form->cbCull->Checked());
    EXPECT_TRUE(Form->rbRGB->Checked());
    EXPECT_FALSE(Form->rbMono->Checked());
    EXPECT_TRUE(Form->PageControl->isEnabled());
    // Opening changes nothing, so OK and Save stay off until the user makes a change.
    EXPECT_FALSE(Form->btnOk->isEnabled());
    EXPECT_FALSE(Form->btnSave->isEnabled());
}

TEST_F(SetupFormTest, CaptionsAndItemsFitTheirControls)
{
    Open();
    for (auto* control : Form->findChildren<QWidget*>()) {
        const bool captioned = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                               qobject_cast<QLabel*>(control);
        if (!captioned || qobject_cast<QToolButton*>(control)) continue;
        // A push button's hint holds the style's least width; its text needs less.
        const auto* push = qobject_cast<QPushButton*>(control);
        // Ampersands are dropped because they mark the accelerator and are not drawn, and the 8
        // pixels leave a small margin round the text.
        const int needed = push ? push->fontMetrics().horizontalAdvance(push->text().remove('&')) + 8
                                : control->sizeHint().width();
        EXPECT_LE(needed, control->width()) << control->objectName().toStdString();
    }
    // All four tabs side by side within the page control, none cut off or scrolled away.
    const QTabBar* tabs = Form->PageControl->tabBar();
    int tabsWidth = 0;
    for (int i = 0; i < tabs->count(); ++i) tabsWidth += tabs->tabRect(i).width();
    // Adding the bar's offset to the summed tab widths checks that all four tabs fit side by side;
    // the next check catches a last tab that runs past the bar's edge.
    EXPECT_LE(tabs->x() + tabsWidth, Form->PageControl->width());
    EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), tabs->width() - 1);
}

TEST_F(SetupFormTest, CaptionsAndValuesReachTheAccessibilityInterface)
{
    // Quality 0x89 is shown as the preset GOURAUD, as the first row of the quality table below
    // also expects.
    Device()->SetQuality(0x89);
    Open();
    const auto text = [](QWidget* control, QAccessible::Text kind) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        return accessible ? accessible->text(kind) : QString("<none>");
    };
    EXPECT_EQ(text(Form->QualityCombo, QAccessible::Value), "GOURAUD");
    EXPECT_EQ(text(Form->laShd, QAccessible::Name), "32");
    EXPECT_EQ(text(Form->cbDither, QAccessible::Name), "Dither:");
    EXPECT_EQ(text(Form->btnSave, QAccessible::Name), "Save");
    EXPECT_EQ(text(Form->udShades, QAccessible::Name), "Shades");
    EXPECT_EQ(text(Form->edBack, QAccessible::Name), "Back:") << "an edit is named by its label";
}

TEST_F(SetupFormTest, MonoDriverShowsTheMonoColourModel)
{
    // Driver 1 of the driver table makes a mono device, which the assert confirms before the
    // dialog is opened.
    View->CreateDevice(&rm::Drivers()[1].guid);
    ASSERT_EQ(Device()->GetColorModel(), D3DCOLOR_MONO);
    Open();
    EXPECT_TRUE(Form->rbMono->Checked());
    EXPECT_FALSE(Form->rbRGB->Checked());
}

TEST_F(SetupFormTest, QualityIsShownAsPresetAndAsItsThreeParts)
{
    const struct {
        D3DRMRENDERQUALITY Quality;
        const char *Preset, *Shade, *Light, *Fill;
    } cases[] = {
        {0x89, "GOURAUD", "GOURAUD", "ON", "SOLID"},
        {0x41, "UNKNOWN", "GOURAUD", "OFF", "WIREFRAME"},
        {0x40, "WIREFRAME", "FLAT", "OFF", "WIREFRAME"},
        {0x0A, "UNKNOWN", "PHONG", "ON", "POINTS"},
    };
    // Each case sets the quality and then opens the dialog, so the combos show the new value, and
    // hides it again at the end of the case.
    for (const auto& c : cases) {
        ASSERT_EQ(Device()->SetQuality(c.Quality), D3DRM_OK);
        Open();
        // A value matching no preset, such as 0x41 or 0x0A, still shows its three parts while the
        // preset combo reads UNKNOWN.
        EXPECT_EQ(Selected(Form->QualityCombo), c.Preset) << c.Quality;
        EXPECT_EQ(Selected(Form->ShadeCombo), c.Shade) << c.Quality;
        EXPECT_EQ(Selected(Form->LightCombo), c.Light) << c.Quality;
        EXPECT_EQ(Selected(Form->FillCombo), c.Fill) << c.Quality;
        Form->hide();
    }
}

TEST_F(SetupFormTest, ChangeTailShowsWhatTheDeviceReports)
{
    const struct {
        // A pointer to member lets each case pick which of the form's combos it changes.
        TComboBox* TSetupForm::*Combo;
        const char* Item;
        D3DRMRENDERQUALITY Expected;
        const char* Preset;
    } cases[] = {
        {&TSetupForm::ShadeCombo, "PHONG", 0x8A, "PHONG"},
        {&TSetupForm::FillCombo, "WIREFRAME", 0x49, "UNKNOWN"},
        {&TSetupForm::LightCombo, "OFF", 0x81, "UNKNOWN"},
        {&TSetupForm::QualityCombo, "WIREFRAME", 0x40, "WIREFRAME"},
        // "UNKNOWN" sets nothing; the combo then shows again what the device has.
        {&TSetupForm::QualityCombo, "UNKNOWN", 0x89, "GOURAUD"},
        {&TSetupForm::ShadeCombo, "UNKNOWN", 0x89, "GOURAUD"},
    };
    for (const auto& c : cases) {
        // Each case starts again from 0x89 and so changes one part only: PHONG for the shade gives
        // 0x8A, WIREFRAME for the fill gives 0x49 and OFF for the light gives 0x81, and of these
        // only 0x8A still matches a preset.
        Device()->SetQuality(0x89);
        Open();
        Choose(Form.get()->*c.Combo, c.Item);
        EXPECT_EQ(Device()->GetQuality(), c.Expected) << c.Item;
        EXPECT_EQ(Selected(Form->QualityCombo), c.Preset) << c.Item;
        // Every choice enables OK and Save, even UNKNOWN, which leaves the device's quality at
        // 0x89.
        EXPECT_TRUE(Form->btnOk->isEnabled() && Form->btnSave->isEnabled()) << c.Item;
        Form->hide();
    }

    Open();
    Choose(Form->TextureCombo, "MIPLINEAR");
    EXPECT_EQ(Device()->GetTextureQuality(), D3DRMTEXTURE_MIPLINEAR);
    // UNKNOWN leaves the texture quality as it was, and the combo goes back to showing MIPLINEAR.
    Choose(Form->TextureCombo, "UNKNOWN");
    EXPECT_EQ(Device()->GetTextureQuality(), D3DRMTEXTURE_MIPLINEAR);
    EXPECT_EQ(Selected(Form->TextureCombo), "MIPLINEAR");
}

TEST_F(SetupFormTest, DitherFollowsTheUsersClick)
{
    Device()->SetDither(TRUE);
    Open();
    // A real click, unlike the check set by the refresh at opening, toggles the device's dither
    // and enables OK.
    Form->cbDither->click();
    EXPECT_EQ(Device()->GetDither(), FALSE);
    EXPECT_FALSE(Form->cbDither->Checked());
    EXPECT_TRUE(Form->btnOk->isEnabled());
}

TEST_F(SetupFormTest, ShadesDoubleAndHalveWithinTheirBounds)
{
    Open();
    Form->udShades->DownButton()->click();  // the spin stands at 0: nothing happens
    // The shades stay at 32 and OK stays off, because nothing changed.
    EXPECT_EQ(Device()->GetShades(), 32u);
    EXPECT_FALSE(Form->btnOk->isEnabled());

    const struct {
        DWORD Shades;
        TUDBtnType Arrow;
        DWORD Expected;
    } cases[] = {
        {32, TUDBtnType::btNext, 64},  {2048, TUDBtnType::btNext, 4096}, {4096, TUDBtnType::btNext, 4096},
        {4, TUDBtnType::btPrev, 2},    {2, TUDBtnType::btPrev, 2},
    };
    for (const auto& c : cases) {
        Device()->SetShades(c.Shades);
        // The spin is lifted off 0, so that a down press is not swallowed as at the start of this
        // test, and the dialog is reopened to show the new shades.
        Form->udShades->SetPosition(50);
        Form->hide();
        Open();
        Form->udShades->Press(c.Arrow);
        EXPECT_EQ(Device()->GetShades(), c.Expected) << c.Shades;
        // The shades label follows the device's new value.
        EXPECT_EQ(Form->laShd->Caption(), QString::number(c.Expected));
        EXPECT_TRUE(Form->btnOk->isEnabled());
    }
}

// A plain test without the fixture, so the form has no view and no device.
TEST(SetupFormWithoutDevice, PagesAndOkAndSaveStayDisabled)
{
    TMessageBoxScript boxes;
    Application->Initialize();
    TSetupForm form(nullptr);
    form.show();
    // FormActivate is called directly to run the activation refresh with no device present.
    form.FormActivate(&form);
    EXPECT_FALSE(form.PageControl->isEnabled());
    EXPECT_FALSE(form.btnOk->isEnabled());
    EXPECT_FALSE(form.btnSave->isEnabled());
    // With no device the refresh writes no values, so each value label keeps its design name as
    // its caption.
    EXPECT_EQ(form.laBufs->Caption(), "laBufs") << "the value labels keep their design captions";
    // Calling the click handlers directly must reach no device and must not enable OK.
    form.cbDitherClick(form.cbDither);
    form.udShadesClick(form.udShades, TUDBtnType::btNext);
    EXPECT_FALSE(form.btnOk->isEnabled());
    form.btnCancel->click();
}

}  // namespace
