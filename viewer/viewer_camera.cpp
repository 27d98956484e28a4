// Fitting the camera to the scene, and orbiting, zooming and panning it with the mouse.
#include "viewer/viewer_form.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "rmkit/camera_fit.h"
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
    D3dView->IScene->AddChild(FRoot.get());
    D3DRMBOX box {};
    if (SUCCEEDED(GetFrameBox(FRoot.get(), &box)) && FStats.Vertices > 0) {
        FCentre = { (box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2 };
        const D3DVECTOR d { box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z };
        FReach = std::max(0.5f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1e-6f);
    } else {
        FCentre = {};
        FReach = 1;
    }
    ShowSceneStatus();
    FitView(8);
}

void TViewerForm::FitView(int Kind)
{
    if (!FRoot || !Port->IRMVport) return;
    FitCameraToFrame(FRoot.get(), Port->IRMVport, static_cast<std::int8_t>(Kind));
    D3dView->Redraw();
}

void TViewerForm::Zoom(double Notches)
{
    if (!FRoot || !Port->IRMVport || Notches == 0) return;
    DollyCamera(Port->GetCamera(), Port->IRMVport, FCentre,
        static_cast<D3DVALUE>(std::pow(kZoomPerNotch, Notches)), FReach);
    D3dView->Redraw();
}

void TViewerForm::PortMouseDown(QObject*, Qt::MouseButton Button, TShiftState, int X, int Y)
{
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
    if (!FDragging && (at - FPressAt).manhattanLength() < QApplication::startDragDistance()) return;
    if (!FDragging) {
        FDragging = true;
        Port->setCursor(FDragButton == Qt::LeftButton ? Qt::ClosedHandCursor : Qt::SizeAllCursor);
    }
    const QPoint delta = at - FLastAt;
    FLastAt = at;
    if (!FRoot || !Port->IRMVport) return;
    IDirect3DRMFrame* camera = Port->GetCamera();
    if (FDragButton == Qt::LeftButton) {
        // The scene follows the pointer: dragging right turns its near side to the right.
        OrbitCamera(camera, FCentre, -kOrbitPerPixel * static_cast<D3DVALUE>(delta.x()),
            -kOrbitPerPixel * static_cast<D3DVALUE>(delta.y()));
    } else {
        const D3DVALUE unit = UnitsPerPixel(camera, Port->IRMVport, FCentre)
            * static_cast<D3DVALUE>(Port->devicePixelRatioF());
        PanCamera(camera, -unit * static_cast<D3DVALUE>(delta.x()), unit * static_cast<D3DVALUE>(delta.y()));
    }
    D3dView->Redraw();
}

void TViewerForm::PortMouseUp(QObject*, Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (Button != FDragButton) return;
    const bool click = !FDragging && Button == Qt::LeftButton;
    FDragButton = Qt::NoButton;
    if (FDragging) Port->setCursor(Qt::OpenHandCursor);
    FDragging = false;
    if (click && !Loading()) PickAt(X, Y);
}
