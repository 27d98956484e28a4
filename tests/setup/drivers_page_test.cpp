// The page "Drivers": the listed devices with the current-model mark, the description of the
// chosen one, and the switch of the view onto the device the description shows.
#include "setup_fixture.h"

#include "dxenum/d3d_device_list.h"
#include "platform/ui/memo.h"
#include "setup/driver_text.h"

#include <QSignalSpy>

namespace {

// The user clicks item `index` of the list.
void ClickItem(TListBox* list, int index)
{
    // The click goes to the viewport at the item's centre, so the selection runs through the
    // list's own mouse handling.
    const QRect rect = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Index of the listed device with colour model `model`; -1 if none.
int IndexOfModel(D3DCOLORMODEL model)
{
    // The first match in list order is returned.
    for (std::size_t i = 0; i < D3DDeviceList->Count(); ++i)
        if (D3DDeviceList->Objects(i)->DeviceDesc.dcmColorModel == model) return static_cast<int>(i);
    return -1;
}

TEST_F(SetupFormTest, DevicesOfTheCurrentColourModelAreMarkedAndAClickShowsTheDescription)
{
    Open();
    ASSERT_TRUE(D3DDeviceList);
    const std::size_t count = D3DDeviceList->Count();
    // At least two devices are needed for the click on item 1 below.
    ASSERT_GE(count, 2u);
    ASSERT_EQ(Form->lbDrivers->Count(), static_cast<int>(count));
    const D3DCOLORMODEL current = Device()->GetColorModel();
    for (std::size_t i = 0; i < count; ++i) {
        const TD3DDesc& desc = *D3DDeviceList->Objects(i);
        // The item text is the device's name, plus the suffix whenever its model equals the model
        // of the device in use.
        const QString expected = QString::fromStdString(desc.Name) +
                                 (desc.DeviceDesc.dcmColorModel == current ? " [Current]" : "");
        EXPECT_EQ(Form->lbDrivers->item(static_cast<int>(i))->text(), expected);
    }
    EXPECT_EQ(Form->lbDrivers->ItemIndex(), 0);
    // At opening the first item is selected and the memo holds its lines, built with the list's
    // key as the GUID text.
    EXPECT_EQ(Form->DriversMemo->Lines(), DriverTextLines(*D3DDeviceList->Objects(0), QString::fromStdString(D3DDeviceList->Strings(0))));

    // Clicking another item replaces the memo's lines with that device's description and key.
    ClickItem(Form->lbDrivers, 1);
    const QStringList lines = Form->DriversMemo->Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), D3DDeviceList->Objects(1)->Description);
    EXPECT_EQ(lines[1].toStdString(), D3DDeviceList->Strings(1));
}

TEST_F(SetupFormTest, SwitchWithoutAViewOrWithoutAGuidTextDoesNothing)
{
    Open();
    const QStringList shown = Form->DriversMemo->Lines();
    // The cases: no view with the real memo, a second line that is no GUID, one line holding a
    // GUID text two digits short, and an empty memo.
    const struct {
        bool WithView;
        QStringList Memo;
    } cases[] = {
        {false, shown},
        {true, {"A device", "not a GUID", "Color Model:"}},
        {true, {"{5A3F0100-7C2B-4E1D-9A61-5247420000}"}},
        {true, {}},
    };
    for (const auto& c : cases) {
        Form->View = c.WithView ? View.get() : nullptr;
        Form->DriversMemo->SetLines(c.Memo);
        IDirect3DRMDevice* device = Device();
        // The extra reference keeps the old device alive, so a new device cannot reuse its address
        // and pass the pointer comparison.
        device->AddRef();
        // Return in the list starts the switch, as a double-click does.
        QTest::keyClick(Form->lbDrivers, Qt::Key_Return);
        EXPECT_EQ(Device(), device) << c.Memo.join('|').toStdString();
        device->Release();
        EXPECT_EQ(Form->lbDrivers->Count(), static_cast<int>(D3DDeviceList->Count())) << "the dialog kept its device";
    }
    // None of the cases shows a message box.
    EXPECT_TRUE(Boxes.Shown().empty());
}

TEST_F(SetupFormTest, SwitchToTheDriverInUseStartsFromTheDefaultsAndKeepsViewportsAndTheList)
{
    IDirect3DRMDevice* fresh = Device();
    const BOOL dither = fresh->GetDither();
    const DWORD shades = fresh->GetShades();
    const D3DRMRENDERQUALITY quality = fresh->GetQuality();
    // The fresh device's settings are recorded as the defaults that a device made by the switch
    // must start from.
    const D3DRMTEXTUREQUALITY texture = fresh->GetTextureQuality();
    Left->IRMVport->SetField(2.5f);
    // The viewports are changed before opening, so the test can check that they survive the
    // switch.
    Right->IRMVport->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    Open();
    // Each of the pages gets a change: quality, texture, dither, shades and a render-state line.
    Choose(Form->QualityCombo, "PHONG");
    Choose(Form->TextureCombo, "LINEAR");
    Form->cbDither->click();
    Form->udShades->Press(TUDBtnType::btNext);
    Form->lbRS->AddItem("D3DRENDERSTATE_CULLMODE=1");
    ASSERT_NE(Device()->GetQuality(), quality);
    ASSERT_TRUE(Form->btnOk->isEnabled());

    // Selecting the item of the current colour model and double-clicking it makes a new device on
    // the driver in use.
    ClickItem(Form->lbDrivers, IndexOfModel(Device()->GetColorModel()));
    QTest::mouseDClick(Form->lbDrivers->viewport(), Qt::LeftButton, {},
                       Form->lbDrivers->visualItemRect(Form->lbDrivers->currentItem()).center());

    EXPECT_EQ(Device()->GetDither(), dither);
    EXPECT_EQ(Device()->GetShades(), shades);
    EXPECT_EQ(Device()->GetQuality(), quality);
    EXPECT_EQ(Device()->GetTextureQuality(), texture);
    EXPECT_FLOAT_EQ(Left->IRMVport->GetField(), 2.5f);
    EXPECT_EQ(Right->IRMVport->GetProjection(), D3DRMPROJECT_ORTHOGRAPHIC);
    // Nothing has changed on the new device yet, so OK and Save are off again.
    EXPECT_FALSE(Form->btnOk->isEnabled());
    EXPECT_FALSE(Form->btnSave->isEnabled());
    EXPECT_EQ(Form->laShd->text(), QString::number(shades)) << "the pages show the new device";
    EXPECT_EQ(Form->lbRS->Items(), QStringList{"D3DRENDERSTATE_CULLMODE=1"});
    EXPECT_EQ(Form->lbDrivers->Count(), static_cast<int>(D3DDeviceList->Count()));
    EXPECT_TRUE(Boxes.Shown().empty());
}

TEST_F(SetupFormTest, DoubleClickMovesTheViewOntoTheMonoDriverAndBack)
{
    Open();
    // Mono goes first and RGB second, so the view ends on the kind of device it started with.
    for (D3DCOLORMODEL model : {D3DCOLOR_MONO, D3DCOLOR_RGB}) {
        const int index = IndexOfModel(model);
        ASSERT_GE(index, 0);
        ClickItem(Form->lbDrivers, index);
        QTest::mouseDClick(Form->lbDrivers->viewport(), Qt::LeftButton, {},
                           Form->lbDrivers->visualItemRect(Form->lbDrivers->item(index)).center());
        ASSERT_TRUE(Device());
        EXPECT_EQ(Device()->GetColorModel(), model);
        EXPECT_EQ(Form->rbMono->Checked(), model == D3DCOLOR_MONO);
        EXPECT_TRUE(Form->lbDrivers->item(index)->text().endsWith(" [Current]"));
    }
    // Hiding and reopening keeps the last device chosen, the RGB one.
    Form->FormHide(Form.get());
    Open();
    EXPECT_EQ(Device()->GetColorModel(), D3DCOLOR_RGB);
}

TEST_F(SetupFormTest, DriverThatCannotMakeADeviceIsReportedAndTheDefaultDriverEdited)
{
    Open();
    // The memo names a GUID that no listed driver has, so the switch cannot make a device.
    Form->DriversMemo->SetLines({"Gone", "{00000000-0000-0000-0000-0000000000AB}"});
    QTest::keyClick(Form->lbDrivers, Qt::Key_Return);
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Device error");
    ASSERT_TRUE(Device());
    // The view falls back to an RGB device, which the dialog then edits with its pages enabled and
    // the memo back on the first device.
    EXPECT_EQ(Device()->GetColorModel(), D3DCOLOR_RGB);
    EXPECT_TRUE(Form->PageControl->isEnabled());
    EXPECT_EQ(Form->lbDrivers->Count(), static_cast<int>(D3DDeviceList->Count()));
    EXPECT_EQ(Form->DriversMemo->Lines()[0].toStdString(), D3DDeviceList->Objects(0)->Description);
}

TEST_F(SetupFormTest, SwitchGoesToTheDeviceTheMemoShowsAfterARefreshSelectedTheFirst)
{
    Open();
    const int mono = IndexOfModel(D3DCOLOR_MONO);
    ASSERT_GT(mono, 0);
    ClickItem(Form->lbDrivers, mono);
    // The refresh after the dither change selects item 0 but leaves the memo on the mono device's
    // lines.
    Form->cbDither->click();  // a change refreshes every page
    EXPECT_EQ(Form->lbDrivers->ItemIndex(), 0);
    EXPECT_EQ(Form->DriversMemo->Lines()[1].toStdString(), D3DDeviceList->Strings(mono));
    Form->lbDrivers->setFocus();
    QTest::keyClick(Form->lbDrivers, Qt::Key_Return);
    // The switch follows the memo, not the selected item, so the device becomes mono.
    EXPECT_EQ(Device()->GetColorModel(), D3DCOLOR_MONO);
}

TEST_F(SetupFormTest, EscInTheDriverListOrMemoPressesCancel)
{
    Open();
    Form->PageControl->SetActivePage(Form->tsDrivers);
    QSignalSpy cancels(Form->btnCancel, &TButton::Click);
    QTest::keyClick(Form->lbDrivers, Qt::Key_Escape);
    QTest::keyClick(Form->DriversMemo, Qt::Key_Escape);
    // Escape in either control sends one Click of Cancel, so the two presses count two.
    EXPECT_EQ(cancels.count(), 2);
}

}  // namespace
