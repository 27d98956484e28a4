// The view's device and the viewports it makes for its viewport controls: creation at screen
// size, settings carried to a re-created device, resizing, driver failures and the teardown order.

#include "view_fixture.h"

#include "platform/rm/immediate/d3d_drivers.h"
#include "platform/rm/interface/errors.h"
#include "platform/sys/screen_metrics.h"
#include "rmkit/error_report.h"

#include <QStringList>

#include <vector>

namespace {

// Snapshot of a viewport's projection, field, front and back clipping distances, plane rectangle
// and camera, so that settings can be compared across a device re-creation.
struct ViewportSettings {
    D3DRMPROJECTIONTYPE Projection;
    D3DVALUE Field, Front, Back;
    D3DVALUE Plane[4];
    // Held without a reference: it serves only to compare identities.
    IDirect3DRMFrame* Camera;
};

ViewportSettings SettingsOf(IDirect3DRMViewport* vp)
{
    // Value-initialised, so any field a getter leaves alone reads as zero.
    ViewportSettings s{};
    s.Projection = vp->GetProjection();
    s.Field = vp->GetField();
    s.Front = vp->GetFront();
    s.Back = vp->GetBack();
    vp->GetPlane(&s.Plane[0], &s.Plane[1], &s.Plane[2], &s.Plane[3]);
    // GetCamera adds a reference, which is released at once; the pointer stays usable only as long
    // as the scene or the viewport still holds the frame.
    vp->GetCamera(&s.Camera);
    if (s.Camera) s.Camera->Release();
    return s;
}

void ExpectBounds(IDirect3DRMViewport* vp, const QWidget* control)
{
    // This ASSERT returns from the helper only, so the calling test goes on after a missing
    // viewport.
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetX(), control->x());
    EXPECT_EQ(vp->GetY(), control->y());
    EXPECT_EQ(vp->GetWidth(), static_cast<DWORD>(control->width()));
    EXPECT_EQ(vp->GetHeight(), static_cast<DWORD>(control->height()));
}

using DeviceTest = ViewFixture;

// The device is sized to the screen rather than to the view, which is why resizing the view needs
// no new device.
TEST_F(DeviceTest, OneScreenSizedDeviceWithAViewportPerControlNamedAfterIt)
{
    ASSERT_NE(View->IRMDevice, nullptr);
    EXPECT_EQ(View->IRMDevice->GetWidth(), static_cast<DWORD>(GetScreenSize().Width));
    EXPECT_EQ(View->IRMDevice->GetHeight(), static_cast<DWORD>(GetScreenSize().Height));

    IDirect3DRMDeviceArray* devices = nullptr;
    ASSERT_EQ(View->IRM->GetDevices(&devices), D3DRM_OK);
    // Exactly one device: the first one, made when the window was created, is gone after the
    // re-creation described below.
    EXPECT_EQ(devices->GetSize(), 1u);
    devices->Release();

    IDirect3DRMViewportArray* viewports = nullptr;
    ASSERT_EQ(View->IRMDevice->GetViewports(&viewports), D3DRM_OK);
    EXPECT_EQ(viewports->GetSize(), 2u);
    viewports->Release();

    EXPECT_EQ(NameOf(Left->IRMVport), "LefPort");
    EXPECT_EQ(NameOf(Right->IRMVport), "RighPort");
    ExpectBounds(Left->IRMVport, Left);
    ExpectBounds(Right->IRMVport, Right);
    // The fixture lays out Left 200 pixels wide, so Right starts at x = 200.
    EXPECT_EQ(Left->width(), 200);
    EXPECT_EQ(Right->x(), 200);
    EXPECT_TRUE(Boxes.Shown().empty());

    // Reading the handle made the window, whose creation made a first device; the call then
    // made the device again, keeping what the first viewports held.
    EXPECT_TRUE(View->HandleAllocated());
    // The control's saved viewport data survives the re-creation, including the camera, which is
    // still the view's own.
    EXPECT_NE(Left->VportData.Vport, nullptr);
    EXPECT_EQ(Left->VportData.Camera, View->ICamera);
}

TEST_F(DeviceTest, ReCreatedDeviceGivesEachViewportBackItsSettings)
{
    IDirect3DRMFrame* camera = nullptr;
    // A new frame under the scene, so that the camera can be told apart from the view's default
    // one.
    ASSERT_EQ(View->IRM->CreateFrame(View->IScene, &camera), D3DRM_OK);
    IDirect3DRMViewport* vp = Left->IRMVport;
    vp->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
    vp->SetField(6.0f);
    vp->SetFront(2.0f);
    vp->SetBack(50.0f);
    vp->SetPlane(-3.0f, 4.0f, -1.0f, 2.0f);
    Left->SetCamera(camera, false);
    const ViewportSettings before = SettingsOf(vp);
    const ViewportSettings rightBefore = SettingsOf(Right->IRMVport);

    // Hold the old device so that a re-creation cannot hand out the same object again.
    IDirect3DRMDevice* oldDevice = View->IRMDevice;
    oldDevice->AddRef();
    // The second listed driver; the new device must report that driver's colour model.
    View->CreateDevice(&rm::Drivers()[1].guid);
    ASSERT_NE(View->IRMDevice, nullptr);
    EXPECT_NE(View->IRMDevice, oldDevice);
    EXPECT_EQ(View->IRMDevice->GetColorModel(), rm::Drivers()[1].colorModel);
    // Only the old device's identity was needed, so the extra reference goes once the comparison
    // is done.
    oldDevice->Release();

    const ViewportSettings after = SettingsOf(Left->IRMVport);
    EXPECT_EQ(after.Projection, D3DRMPROJECT_ORTHOGRAPHIC);
    EXPECT_EQ(after.Field, 6.0f);
    EXPECT_EQ(after.Front, before.Front);
    EXPECT_EQ(after.Back, before.Back);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after.Plane[i], before.Plane[i]) << i;
    EXPECT_EQ(after.Camera, camera);
    // The right viewport was left alone and keeps its camera and projection as well.
    EXPECT_EQ(SettingsOf(Right->IRMVport).Camera, rightBefore.Camera);
    EXPECT_EQ(SettingsOf(Right->IRMVport).Projection, rightBefore.Projection);
    EXPECT_EQ(NameOf(Left->IRMVport), "LefPort");
    EXPECT_TRUE(Boxes.Shown().empty());
    camera->Release();
}

TEST_F(DeviceTest, ResizingReconfiguresTheViewportsOnTheSameDevice)
{
    IDirect3DRMDevice* device = View->IRMDevice;
    int redraws = 0;
    // Every OnRedraw call must name the view itself as its sender.
    View->SetOnRedraw([&](QObject* sender) {
        EXPECT_EQ(sender, View.get());
        ++redraws;
    });

    // Left stays 200 wide, so Right gets the rest: 500 - 200 = 300 wide and the full 260 high.
    View->resize(500, 260);
    EXPECT_GT(redraws, 0);
    ExpectBounds(Left->IRMVport, Left);
    ExpectBounds(Right->IRMVport, Right);
    EXPECT_EQ(Right->width(), 300);
    EXPECT_EQ(Right->height(), 260);

    Left->resize(120, Left->height());  // as the splitter does
    ExpectBounds(Left->IRMVport, Left);
    ExpectBounds(Right->IRMVport, Right);
    // Right now starts where the narrowed Left ends.
    EXPECT_EQ(Right->x(), 120);
    // Resizing only reconfigures the viewports; the screen-sized device is kept.
    EXPECT_EQ(View->IRMDevice, device);
}

TEST_F(DeviceTest, DriverWithoutDeviceShowsOneBoxAndFallsBackToTheDefault)
{
    // A GUID that matches none of the listed drivers.
    const GUID unknown{0x0BADD00Du, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    View->CreateDevice(&unknown);

    ASSERT_EQ(Boxes.Shown().size(), 1u);
    const TShownMessageBox& box = Boxes.Shown()[0];
    EXPECT_EQ(box.Caption, "Device error");
    // 0x30 is the exclamation icon with a single OK button.
    EXPECT_EQ(box.Flags, 0x30);
    // Three lines: the failure, the HRESULT by name, and the notice that the default driver will
    // be tried.
    EXPECT_EQ(box.Text.split('\n'),
              QStringList({"Could't create device",
                           QString::fromStdString("HRESULT = " + HResultText(D3DRMERR_BADDEVICE)),
                           "Trying to use default driver!"}));
    EXPECT_EQ(HResultText(D3DRMERR_BADDEVICE), "D3DRMERR_BADDEVICE");
    ASSERT_NE(View->IRMDevice, nullptr);
    // The fallback uses the first listed driver, and both controls get viewports on it.
    EXPECT_EQ(View->IRMDevice->GetColorModel(), rm::Drivers()[0].colorModel);
    EXPECT_NE(Left->IRMVport, nullptr);
    EXPECT_NE(Right->IRMVport, nullptr);
}

TEST_F(DeviceTest, NoDeviceAtAllIsReportedAndLeavesTheControlsWithoutViewports)
{
    // SetScreenSizeProvider hands back the previous provider, which is put back right after, so
    // later calls see the real size again; at 0 x 0 even the default driver fails, hence a second
    // box reporting the failing call.
    auto screen = SetScreenSizeProvider([] { return ScreenSize{0, 0}; });  // no device can be made at that size
    View->CreateDevice(nullptr);
    SetScreenSizeProvider(std::move(screen));

    ASSERT_EQ(Boxes.Shown().size(), 2u);
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Device error");
    EXPECT_EQ(Boxes.Shown()[1].Caption, "HRESULT Failure");
    EXPECT_EQ(Boxes.Shown()[1].Text.toStdString(),
              HResultReportText("_D3dView", 67, D3DRMERR_BADVALUE,
                                "IRM->CreateDeviceFromClipper( IClipper, NULL, width, height, &IRMDevice)"));
    // After a total failure the device and both viewports are null.
    EXPECT_EQ(View->IRMDevice, nullptr);
    EXPECT_EQ(Left->IRMVport, nullptr);
    EXPECT_EQ(Right->IRMVport, nullptr);

    // The controls kept their settings for the next device.
    EXPECT_NE(Left->VportData.Vport, nullptr);
    // With the real screen size restored, the next device rebuilds both viewports from the data
    // the controls kept, names included.
    View->CreateDevice(nullptr);
    EXPECT_NE(Left->IRMVport, nullptr);
    EXPECT_EQ(NameOf(Right->IRMVport), "RighPort");
}

TEST_F(DeviceTest, TeardownReleasesViewportsThenDeviceThenEmptiesAndReleasesTheScene)
{
    // Each destroyed object notes its name and which of the view's device (D) and scene (S)
    // references were still held at that moment.
    struct Log {
        // Read inside the callback to see which of the view's references were still set when each
        // object died.
        TD3dView* View;
        std::vector<std::string> Entries;
    } log{View.get(), {}};
    const auto track = [&](IDirect3DRMObject* object, const char* name) {
        object->SetName(name);
        object->AddDestroyCallback(
            [](IDirect3DRMObject* obj, void* arg) {
                auto* l = static_cast<Log*>(arg);
                l->Entries.push_back(NameOf(obj) + ":" + (l->View->IRMDevice ? "D" : "-") +
                                     (l->View->IScene ? "S" : "-"));
            },
            &log);
    };
    IDirect3DRMFrame* child = nullptr;
    ASSERT_EQ(View->IRM->CreateFrame(View->IScene, &child), D3DRM_OK);
    track(child, "child");
    // After this release the scene holds the only reference, so the child dies only when the scene
    // is emptied.
    child->Release();  // the scene holds it
    track(Left->IRMVport, "LefPort");
    track(Right->IRMVport, "RighPort");
    track(View->IRMDevice, "device");
    track(View->IScene, "scene");

    View.reset();
    // The viewports and then the device die while both references are still set; IRMDevice is
    // cleared before the scene is emptied, and the child dies before the scene itself.
    EXPECT_EQ(log.Entries,
              (std::vector<std::string>{"LefPort:DS", "RighPort:DS", "device:DS", "child:-S", "scene:-S"}));
}

TEST_F(DeviceTest, ADeviceThatOutlivesTheViewNoLongerPresentsIntoIt)
{
    // The options dialog holds the device through a retained-mode object of its own.
    IDirect3DRM* other = nullptr;
    ASSERT_EQ(Direct3DRMCreate(&other), D3DRM_OK);
    IDirect3DRMViewport* viewport = Left->IRMVport;
    viewport->AddRef();  // keeps the device alive and gives it something to present
    // Installing the view's idle handler makes its destruction responsible for unbinding it.
    Application->OnIdle = TIdleEvent::Bind(View.get(), &TD3dView::AppIdle);

    View.reset();
    EXPECT_FALSE(Application->OnIdle) << "the view's idle handler went with it";
    // The device left alive by the viewport reference is rendered through another retained-mode
    // object after the view is gone, and this must still succeed.
    EXPECT_EQ(other->Tick(1.0f), D3DRM_OK);  // renders and updates the surviving device
    viewport->Release();
    other->Release();
}

// A view that was never shown has no window and so no device, yet each of Redraw and Tick fires
// OnRedraw once (two in all); the reference frame is the scene itself, and the colour is the
// palette's Base.
TEST(ViewWithoutWindow, HasNoDeviceAndStillFiresOnRedraw)
{
    TD3dView view;
    int redraws = 0;
    view.SetOnRedraw([&](QObject*) { ++redraws; });
    view.Redraw();
    view.Tick();
    EXPECT_EQ(redraws, 2);
    EXPECT_FALSE(view.HandleAllocated());
    EXPECT_EQ(view.IRMDevice, nullptr);
    EXPECT_EQ(view.IRefFrame, view.IScene);
    EXPECT_EQ(view.Color(), view.palette().color(QPalette::Base));
}

TEST_F(DeviceTest, ColourBecomesTheSceneBackground)
{
    struct Case {
        QColor Color;
        D3DCOLOR Expected;
    };
    // For example, QColor(0x20, 0x80, 0xFF) must become the background 0xFF2080FF.
    for (const Case& c : {Case{QColor(Qt::black), 0xFF000000u}, Case{QColor(0x20, 0x80, 0xFF), 0xFF2080FFu}}) {
        int redraws = 0;
        View->SetOnRedraw([&](QObject*) { ++redraws; });
        View->SetColor(c.Color);
        // Forcing the alpha byte to 0xFF compares only the RGB part of the background.
        EXPECT_EQ(View->IScene->GetSceneBackground() | 0xFF000000u, c.Expected);
        // Each SetColor fires exactly one redraw.
        EXPECT_EQ(redraws, 1);
    }
}

TEST_F(DeviceTest, TheDefaultColourIsThePalettesWindowColourReadAtEachUse)
{
    const auto background = [&] { return View->IScene->GetSceneBackground() | 0xFF000000u; };
    EXPECT_EQ(background(), View->palette().color(QPalette::Base).rgb());

    QPalette palette = View->palette();
    palette.setColor(QPalette::Base, QColor(0x10, 0x60, 0x30));
    View->setPalette(palette);
    EXPECT_EQ(View->Color(), QColor(0x10, 0x60, 0x30));
    // While no fixed colour is set, a change to the palette's Base reaches the scene at once:
    // 0x10, 0x60, 0x30 gives 0xFF106030.
    EXPECT_EQ(background(), 0xFF106030u) << "the palette change takes effect";

    View->SetColor(QColor(Qt::black));  // a fixed colour no longer follows the palette
    palette.setColor(QPalette::Base, Qt::white);
    View->setPalette(palette);
    EXPECT_EQ(background(), 0xFF000000u);
    // Passing the palette role makes the view follow the palette again; Base was set to white in
    // the meantime, so the background becomes 0xFFFFFFFF at once.
    View->SetColor(QPalette::Base);
    EXPECT_EQ(background(), 0xFFFFFFFFu);
}

}  // namespace
