// Framing the scene (viewer/view_framing.h), and orbiting, zooming and panning it with the mouse.
#include "viewer/viewer_form.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "viewer/animation_player.h"
#include "viewer/orbit_camera.h"

#include <QApplication>

#include <cmath>

namespace {
// Radians the camera turns per logical pixel of a left drag.
constexpr D3DVALUE kOrbitPerPixel = 0.01f;
// Distance factor per wheel notch away from the user (nearer).
constexpr double kZoomPerNotch = 0.85;
} // namespace

void TViewerForm::ShowScene(rm::RefPtr<IDirect3DRMFrame> Root)
{
    FPick = {};
    if (FRoot) D3dView->IScene->DeleteChild(FRoot.get());
    FRoot = std::move(Root);
    Player->Attach(FRoot.get()); // still, at rest
    if (FRoot) D3dView->IScene->AddChild(FRoot.get());
    // Measured after AddChild, so the parent MeasureScene transforms into is IScene and the extent
    // is in the view's scene coordinates.
    FExtent = MeasureScene(FRoot.get());
    ShowSceneStatus();
    // A new scene opens on the front view; a null root only redraws the emptied view.
    if (FRoot)
        FitView(8);
    else
        D3dView->Redraw();
}

TViewerForm::TViewSnapshot TViewerForm::SnapshotView() const
{
    TViewSnapshot view;
    IDirect3DRMViewport* viewport = Port->IRMVport;
    IDirect3DRMFrame* camera = Port->GetCamera();
    // Without a viewport or camera the default snapshot is returned, with its own planes and
    // field.
    if (!viewport || !camera) return view;
    // Read in IScene coordinates, the same frame RestoreView writes them back in.
    camera->GetPosition(D3dView->IScene, &view.Position);
    camera->GetOrientation(D3dView->IScene, &view.Direction, &view.Up);
    view.Front = viewport->GetFront();
    view.Back = viewport->GetBack();
    view.Field = viewport->GetField();
    return view;
}

void TViewerForm::RestoreView(const TViewSnapshot& View)
{
    IDirect3DRMViewport* viewport = Port->IRMVport;
    IDirect3DRMFrame* camera = Port->GetCamera();
    if (!viewport || !camera) return;
    camera->SetPosition(D3dView->IScene, View.Position.x, View.Position.y, View.Position.z);
    camera->SetOrientation(
        D3dView->IScene, View.Direction.x, View.Direction.y, View.Direction.z, View.Up.x, View.Up.y, View.Up.z);
    // The planes in the order the viewport takes them (the front always before the back).
    if (View.Front < viewport->GetBack()) {
        viewport->SetFront(View.Front);
        viewport->SetBack(View.Back);
    } else {
        viewport->SetBack(View.Back);
        viewport->SetFront(View.Front);
    }
    // Set after the planes, matching the order FitDepthPlanes uses.
    viewport->SetField(View.Field);
    D3dView->Redraw();
}

void TViewerForm::FitView(int Kind)
{
    if (!FRoot || !Port->IRMVport) return;
    FrameScene(Port->IRMVport, FExtent, Kind);
    D3dView->Redraw();
}

void TViewerForm::Zoom(double Notches)
{
    // The factor is 0.85^Notches: one notch away gives 0.85, two give about 0.72, one toward gives
    // about 1.18; zero notches change nothing.
    if (!FRoot || !Port->IRMVport || Notches == 0) return;
    DollyCamera(Port->GetCamera(), Port->IRMVport, FExtent.Centre,
        static_cast<D3DVALUE>(std::pow(kZoomPerNotch, Notches)), FExtent.Reach);
    // The camera's distance changed, so the clipping planes are fitted again.
    FitDepthPlanes(Port->IRMVport, FExtent);
    D3dView->Redraw();
}

void TViewerForm::PortMouseDown(QObject*, Qt::MouseButton Button, TShiftState, int X, int Y)
{
    // A second button pressed during a drag is ignored until the first is released.
    if (Loading() || FDragButton != Qt::NoButton) return;
    if (Button != Qt::LeftButton && Button != Qt::RightButton) return;
    FDragButton = Button;
    FPressAt = FLastAt = QPoint(X, Y);
    FDragging = false;
}

void TViewerForm::PortMouseMove(QObject*, TShiftState, int X, int Y)
{
    if (FDragButton == Qt::NoButton || Loading()) return;
    const QPoint at(X, Y);
    // Until the pointer moves the system's start-drag distance (Manhattan) from the press, the
    // gesture still counts as a click.
    if (!FDragging && (at - FPressAt).manhattanLength() < QApplication::startDragDistance()) return;
    if (!FDragging) {
        FDragging = true;
        Port->setCursor(FDragButton == Qt::LeftButton ? Qt::ClosedHandCursor : Qt::SizeAllCursor);
    }
    // Each move applies only the change since the last one, including the move that started the
    // drag.
    const QPoint delta = at - FLastAt;
    FLastAt = at;
    if (!FRoot || !Port->IRMVport) return;
    IDirect3DRMFrame* camera = Port->GetCamera();
    if (FDragButton == Qt::LeftButton) {
        // The scene follows the pointer: dragging right turns its near side to the right.
        OrbitCamera(camera, FExtent.Centre, -kOrbitPerPixel * static_cast<D3DVALUE>(delta.x()),
            -kOrbitPerPixel * static_cast<D3DVALUE>(delta.y()));
    } else {
        const D3DVALUE unit = UnitsPerPixel(camera, Port->IRMVport, FExtent.Centre)
            * static_cast<D3DVALUE>(Port->devicePixelRatioF());
        PanCamera(camera, -unit * static_cast<D3DVALUE>(delta.x()), unit * static_cast<D3DVALUE>(delta.y()));
        // Panning moves the camera, so the planes follow it as they do after a zoom.
        FitDepthPlanes(Port->IRMVport, FExtent);
    }
    D3dView->Redraw();
}

void TViewerForm::PortMouseUp(QObject*, Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (Button != FDragButton) return;
    // Only a left press with no drag picks; a right click without a drag does nothing.
    const bool click = !FDragging && Button == Qt::LeftButton;
    FDragButton = Qt::NoButton;
    if (FDragging) Port->setCursor(Qt::OpenHandCursor);
    FDragging = false;
    // Loading is checked again because a load may have begun between press and release.
    if (click && !Loading()) PickAt(X, Y);
}
