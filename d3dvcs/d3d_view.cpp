/*
 * Builds and releases the view's retained-mode objects and its device. The constructor makes the
 * scene root, a camera under it, an ambient light and a clipper, but no device; the device first
 * appears when Handle is read. CreateDevice binds the clipper to the widget, drops every viewport
 * and the old device, makes a screen-sized device and gives each viewport control a new viewport
 * on it. Colour changes go through ApplyColor into the picture, then the scene background, then a
 * redraw.
 */
#include "d3dvcs/d3d_view.h"

#include "d3dvcs/fpu_mask.h"
#include "d3dvcs/vport.h"
#include "platform/rm/interface/d3d_types.h"
#include "platform/sys/screen_metrics.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "rmkit/clear.h"
#include "rmkit/error_report.h"
#include "rmkit/render_state.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// Releases a counted reference once and nulls it, so later checks see null; a null reference is
// left alone.
template <class T>
void ReleaseAndNull(T*& reference)
{
    if (reference) {
        reference->Release();
        reference = nullptr;
    }
}
}  // namespace

TD3dView::TD3dView(QWidget* Owner) : QWidget(Owner)
{
    // The view paints every pixel itself (device picture or background colour).
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    MaskFloatingPointExceptions();

    FRMTickValue = 1;
    resize(200, 150);
    // Presents are paced only on a real display; the offscreen platform turns pacing off.
    FPacePresents = QGuiApplication::platformName() != QLatin1String("offscreen");

    // Any creation may fail and leave its pointer null; later steps test each pointer, so without
    // a retained-mode object there is no scene, camera or light.
    Direct3DRMCreate(&IRM);
    if (IRM) {
        IRM->CreateFrame(nullptr, &IScene);
        IRM->CreateFrame(IScene, &ICamera);
        // Borrowed, not counted: overlay points default to scene coordinates.
        IRefFrame = IScene;
        IRM->CreateLightRGB(D3DRMLIGHT_AMBIENT, 0.5f, 0.5f, 0.5f, &IAmbient);
        if (IScene && IAmbient) IScene->AddLight(IAmbient);
    }
    // The clipper is what CreateDevice binds to this window; without it no device is ever made.
    DirectDrawCreate(nullptr, &IDDraw, nullptr);
    if (IDDraw) IDDraw->CreateClipper(0, &IClipper, nullptr);
}

TD3dView::~TD3dView()
{
    // An idle handler bound to this view must not outlive it.
    if (Application && Application->OnIdle == TIdleEvent::Bind(this, &TD3dView::AppIdle))
        Application->OnIdle = {};

    // Viewports are released before the device they were made on.
    for (TVport* port : Viewports()) ReleaseAndNull(port->IRMVport);
    ReleaseAndNull(IRMDevice);
    ReleaseAndNull(IAmbient);
    ReleaseAndNull(ICamera);
    ClearFrame(IScene);
    ReleaseAndNull(IScene);
    ReleaseAndNull(IRM);
    // A device kept alive elsewhere must not present into a window that is gone.
    if (IClipper) IClipper->SetHWnd(0, nullptr);
    ReleaseAndNull(IClipper);
    ReleaseAndNull(IDDraw);
    // Only the pointers go; the binding records belong to the caller.
    Shortcuts.clear();
}

HWND TD3dView::Handle()
{
    // The first read runs WMCreate once; the widget itself serves as the handle.
    if (!FHandleAllocated) {
        FHandleAllocated = true;
        WMCreate();
    }
    return this;
}

void TD3dView::WMCreate()
{
    // An existing device is kept; only a missing one is made, with the default driver.
    if (!IRMDevice) CreateDevice(nullptr);
}

std::vector<TVport*> TD3dView::Viewports() const
{
    std::vector<TVport*> ports;
    // Only direct children that are TVport count, in child order.
    for (QObject* child : children())
        if (auto* port = qobject_cast<TVport*>(child)) ports.push_back(port);
    return ports;
}

void TD3dView::CreateDevice(const GUID* Driver)
{
    // On the first read, WMCreate calls this method with the default driver; this call then goes
    // on and replaces that device.
    const HWND window = Handle();
    // Without the retained-mode object or the clipper nothing changes and the old device stays.
    if (!IRM || !IClipper) return;
    HRESULT hr = IClipper->SetHWnd(0, window);
    if (FAILED(hr)) {
        ReportHResult("_D3dView", 46, hr, "IClipper->SetHWnd(0, Handle)");
        return;
    }

    // Viewports hang on the device, so they are released before it is replaced and rebuilt after.
    for (TVport* port : Viewports()) port->ReleaseViewport();
    ReleaseAndNull(IRMDevice);

    const ScreenSize screen = GetScreenSize();
    // The call takes a non-const GUID; null asks for the default driver.
    hr = IRM->CreateDeviceFromClipper(IClipper, const_cast<GUID*>(Driver), screen.Width, screen.Height, &IRMDevice);
    if (FAILED(hr)) {
        const QString text = QStringLiteral("Could't create device\nHRESULT = ") +
                             QString::fromStdString(HResultText(hr)) +
                             QStringLiteral("\nTrying to use default driver!");
        Application->MessageBox(text, QStringLiteral("Device error"), MB_OK | MB_ICONEXCLAMATION);
        // A failed call may leave a pointer behind, so it is released before the retry.
        ReleaseAndNull(IRMDevice);
        hr = IRM->CreateDeviceFromClipper(IClipper, nullptr, screen.Width, screen.Height, &IRMDevice);
        if (FAILED(hr)) {
            // The device stays null, so Paint, Update and DeviceActivate do nothing until a later
            // CreateDevice succeeds.
            IRMDevice = nullptr;
            ReportHResult("_D3dView", 67, hr,
                          "IRM->CreateDeviceFromClipper( IClipper, NULL, width, height, &IRMDevice)");
            return;
        }
    }

    for (TVport* port : Viewports()) port->CreateViewport(IRM, IRMDevice, ICamera);
    // Cull mode is set only when CullNone is on; otherwise the device keeps its own default.
    if (FCullNone) SetDeviceRenderState(IRMDevice, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    UpdateBackground();
}

// Null selects the scene root, so IRefFrame is null only when IScene is.
void TD3dView::SetRefFrame(IDirect3DRMFrame* Frame) { IRefFrame = Frame ? Frame : IScene; }

void TD3dView::DeviceActivate(WORD State)
{
    if (!IRMDevice) return;
    IDirect3DRMWinDevice* winDevice = nullptr;
    // Only a device with the window-device interface takes the activation; that reference is
    // released right after.
    if (SUCCEEDED(IRMDevice->QueryInterface(IID_IDirect3DRMWinDevice, reinterpret_cast<void**>(&winDevice))) &&
        winDevice) {
        winDevice->HandleActivate(State);
        winDevice->Release();
    }
}

void TD3dView::SetColor(const QColor& Value)
{
    FColor = Value;
    // Without a role, Color returns the fixed colour instead of a palette entry.
    FColorRole.reset();
    ApplyColor();
}

void TD3dView::SetColor(QPalette::ColorRole SystemColor)
{
    // The role takes precedence over FColor from now on and is read from the palette at each use.
    FColorRole = SystemColor;
    ApplyColor();
}

void TD3dView::ApplyColor()
{
    // Parts of the view that no viewport covers show the colour itself.
    if (!FPicture.isNull()) FPicture.fill(Color());
    update();
    UpdateBackground();
}

void TD3dView::UpdateBackground()
{
    if (!IScene) return;
    const QRgb rgb = Color().rgb();
    // Channels 0..255 map to 0..1: a red of 128 gives 128/255, about 0.502.
    constexpr D3DVALUE scale = 1.0f / 255.0f;
    IScene->SetSceneBackgroundRGB(static_cast<D3DVALUE>(qRed(rgb)) * scale, static_cast<D3DVALUE>(qGreen(rgb)) * scale,
                                  static_cast<D3DVALUE>(qBlue(rgb)) * scale);
    Redraw();
}
