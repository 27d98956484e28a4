/*
 * Manages a child widget's retained-mode viewport: it creates the viewport at the widget's
 * physical-pixel bounds, keeps it configured as the widget moves or resizes, aims its camera, and
 * turns mouse events into signals. Settings pass through VportData. ReleaseViewport reads them out
 * before dropping the viewport, and CreateViewport first releases any viewport it still holds,
 * then writes them into the new one. Redraws and bounds changes reach the owner only while the
 * owner is a TD3dView.
 */
#include "d3dvcs/vport.h"

#include "d3dvcs/d3d_view.h"
#include "platform/ui/device_pixels.h"
#include "rmkit/error_report.h"

#include <QMouseEvent>

#include <algorithm>

TVport::TVport(QWidget* Owner) : QWidget(Owner), FOwner(Owner)
{
    // No paint code: the view's picture shows through the control's rectangle.
    setMouseTracking(true);
    resize(100, 75);
}

TVport::~TVport()
{
    // The destructor releases the viewport without SaveSettings, unlike ReleaseViewport, so
    // changes made since the last save are not kept in VportData.
    if (IRMVport) {
        IRMVport->Release();
        IRMVport = nullptr;
    }
}

TD3dView* TVport::OwnerView() const { return qobject_cast<TD3dView*>(FOwner.data()); }

void TVport::CreateViewport(IDirect3DRM* IRM, IDirect3DRMDevice* Idevice, IDirect3DRMFrame* Icamera)
{
    if (!Idevice || !IRM || !Icamera) return;
    // Going through ReleaseViewport also saves the old viewport's settings, which ApplySettings
    // below hands to the new one.
    if (IRMVport) ReleaseViewport();  // never leak a viewport still held
    const QRect bounds = DeviceBounds();
    const HRESULT hr =
        IRM->CreateViewport(Idevice, Icamera, static_cast<DWORD>(bounds.x()), static_cast<DWORD>(bounds.y()),
                            static_cast<DWORD>(bounds.width()), static_cast<DWORD>(bounds.height()), &IRMVport);
    if (FAILED(hr)) {
        IRMVport = nullptr;
        ReportHResult("_Vport", 14, hr, "IRM->CreateViewport(Idevice, Icamera, Left, Top, Width, Height, &IRMVport)");
        return;
    }
    ApplySettings();
    if (IRMVport) IRMVport->SetName(objectName().toLocal8Bit().constData());
}

void TVport::ReleaseViewport()
{
    SaveSettings();
    if (IRMVport) {
        IRMVport->Release();
        IRMVport = nullptr;
    }
}

void TVport::SaveSettings() { VportData.ReadFrom(IRMVport); }

void TVport::ApplySettings() { VportData.WriteTo(IRMVport); }

bool TVport::ShouldRedraw(bool Redraw) const { return Redraw && parentWidget() && OwnerView(); }

void TVport::SetCamera(IDirect3DRMFrame* Icamera, bool Redraw)
{
    if (!Icamera || !IRMVport) return;
    const HRESULT hr = IRMVport->SetCamera(Icamera);
    if (FAILED(hr)) {
        ReportHResult("_Vport", 51, hr, "IRMVport->SetCamera(Icamera)");
        return;
    }
    if (ShouldRedraw(Redraw)) OwnerView()->Redraw();
}

IDirect3DRMFrame* TVport::GetCamera()
{
    if (!IRMVport) return nullptr;
    IDirect3DRMFrame* camera = nullptr;
    // The reference that GetCamera adds is dropped below, so callers get a borrowed pointer and
    // must not Release it.
    if (FAILED(IRMVport->GetCamera(&camera)) || !camera) return nullptr;
    camera->Release();  // the viewport keeps the camera alive
    return camera;
}

void TVport::AlignCamera(IDirect3DRMFrame* Iframe, bool Redraw)
{
    if (!Iframe || !IRMVport) return;
    IDirect3DRMFrame* camera = GetCamera();
    if (!camera) return;
    IDirect3DRMFrame* Iscene = nullptr;
    Iframe->GetScene(&Iscene);
    D3DVECTOR pos;
    D3DVECTOR dir;
    D3DVECTOR up;
    HRESULT hr = Iframe->GetPosition(Iscene, &pos);
    if (FAILED(hr)) {
        ReportHResult("_Vport", 66, hr, "Iframe->GetPosition(Iscene, &pos)");
    } else if (hr = Iframe->GetOrientation(Iscene, &dir, &up); FAILED(hr)) {
        ReportHResult("_Vport", 67, hr, "Iframe->GetOrientation(Iscene, &dir, &up)");
    } else {
        camera->SetPosition(Iscene, pos.x, pos.y, pos.z);
        camera->SetOrientation(Iscene, dir.x, dir.y, dir.z, up.x, up.y, up.z);
    }
    if (Iscene) Iscene->Release();
    if (SUCCEEDED(hr) && ShouldRedraw(Redraw)) OwnerView()->Redraw();
}

QRect TVport::DeviceBounds() const { return PhysicalRect(geometry(), PixelRatio(this)); }

QPoint TVport::ViewportPoint(int X, int Y) const
{
    const QRect bounds = DeviceBounds();
    // x() and y() are the control's position in its parent. The point is therefore made a position
    // in the parent, converted to physical pixels, then made relative to the physical bounds.
    const QPoint onDevice = PhysicalPoint(this, QPointF(x() + X, y() + Y));
    // A position on the control's last logical pixel may round past its physical edge.
    return QPoint(std::clamp(onDevice.x() - bounds.x(), 0, std::max(0, bounds.width() - 1)),
                  std::clamp(onDevice.y() - bounds.y(), 0, std::max(0, bounds.height() - 1)));
}

void TVport::ConfigureViewport()
{
    if (!IRMVport) return;
    const QRect bounds = DeviceBounds();
    IRMVport->Configure(bounds.x(), bounds.y(), static_cast<DWORD>(bounds.width()), static_cast<DWORD>(bounds.height()));
}

void TVport::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    setGeometry(ALeft, ATop, AWidth, AHeight);
    // A control not shown yet gets its move and resize events only when shown.
    ConfigureViewport();
}

void TVport::BoundsChanged()
{
    ConfigureViewport();
    // Only a control whose direct parent is the view notifies it. A control parented elsewhere
    // still reconfigures its viewport.
    if (TD3dView* view = OwnerView(); view && parentWidget() == view) view->ChildBoundsChanged();
}

void TVport::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    BoundsChanged();
}

void TVport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    BoundsChanged();
}

void TVport::Update()
{
    if (!IRMVport) return;
    const QRect bounds = DeviceBounds();
    // The box is given as edges rather than a size, and is cut at 0 on the left and top. A control
    // at x -10 with width 50 gives left 0 and right 40.
    const int left = std::max(0, bounds.x());
    const int top = std::max(0, bounds.y());
    const int right = std::max(left, bounds.x() + bounds.width());
    const int bottom = std::max(top, bounds.y() + bounds.height());
    IRMVport->ForceUpdate(static_cast<DWORD>(left), static_cast<DWORD>(top), static_cast<DWORD>(right),
                          static_cast<DWORD>(bottom));
}

void TVport::mousePressEvent(QMouseEvent* event)
{
    FPressed = true;
    const QPoint p = event->position().toPoint();
    emit MouseDown(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
    event->accept();
}

void TVport::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseUp(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
    // Click fires only when a press on this control came before the release and the release lands
    // inside its rectangle.
    if (FPressed && rect().contains(p)) emit Click(this);
    FPressed = false;
    event->accept();
}

void TVport::mouseDoubleClickEvent(QMouseEvent* event)
{
    FPressed = false;  // the release after a double click is no click
    const QPoint p = event->position().toPoint();
    // DblClick is emitted before the MouseDown for the second press.
    emit DblClick(this);
    emit MouseDown(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons(), true), p.x(),
                   p.y());
    event->accept();
}

void TVport::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseMove(this, ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
    event->accept();
}
