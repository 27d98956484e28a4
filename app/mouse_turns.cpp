// Turning a layer with the mouse: a press of the left button on a sticker starts a drag, and its
// release turns the layer that carries the sticker along the drag. The pointer shows an open
// hand over a sticker during play and a closed hand while dragging.
#include "app/cube_form.h"

#include "app/sticker_pick.h"
#include "d3dvcs/vport.h"
#include "platform/rm/interface/rm.h"
#include "platform/ui/device_pixels.h"

namespace {

// Where a point in cube centre coordinates shows in the viewport, in device pixels.
bool OnScreen(IDirect3DRMViewport* viewport, IDirect3DRMFrame* cubeCenter, D3DVECTOR point, TScreenVector& at)
{
    D3DVECTOR world{};
    D3DRMVECTOR4D screen{};
    if (FAILED(cubeCenter->Transform(&world, &point)) || FAILED(viewport->Transform(&screen, &world)) ||
        screen.w == 0)
        return false;
    at = {screen.x / screen.w, screen.y / screen.w};
    return true;
}

}  // namespace

void TCubeForm::ConnectVportMouse(TVport* port)
{
    connect(port, &TVport::MouseDown, this, &TCubeForm::VportMouseDown);
    connect(port, &TVport::MouseMove, this, &TCubeForm::VportMouseMove);
    connect(port, &TVport::MouseUp, this, &TCubeForm::VportMouseUp);
}

bool TCubeForm::StickerAt(TVport* port, int X, int Y, TSticker& sticker)
{
    if (!port || !port->IRMVport || !ICubeCenter) return false;
    IDirect3DRMFrame* const holders[] = {ICubeCenter, IHandleFrame};
    const QPoint pixel = port->ViewportPoint(X, Y);  // the viewport's own physical pixel
    return PickSticker(port->IRMVport, ICubeCenter, holders, 2, pixel.x(), pixel.y(), sticker);
}

TDragSticker TCubeForm::SeenFrom(TVport* port, const TSticker& sticker)
{
    TDragSticker seen{sticker, {}};
    const D3DVECTOR cubie{static_cast<D3DVALUE>(sticker.Cubie[0]), static_cast<D3DVALUE>(sticker.Cubie[1]),
                          static_cast<D3DVALUE>(sticker.Cubie[2])};
    TScreenVector origin;
    if (!OnScreen(port->IRMVport, ICubeCenter, cubie, origin)) return seen;
    const D3DVECTOR steps[3] = {{cubie.x + 1, cubie.y, cubie.z},
                                {cubie.x, cubie.y + 1, cubie.z},
                                {cubie.x, cubie.y, cubie.z + 1}};
    for (int axis = 0; axis < 3; ++axis) {
        TScreenVector step;
        if (OnScreen(port->IRMVport, ICubeCenter, steps[axis], step))
            seen.Axes[axis] = {step.X - origin.X, step.Y - origin.Y};
    }
    return seen;
}

void TCubeForm::ShowPointer(TVport* port, int X, int Y)
{
    TSticker sticker;
    const bool overSticker = Playing && !Turning && StickerAt(port, X, Y, sticker);
    port->setCursor(overSticker ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void TCubeForm::VportMouseDown(QObject* Sender, Qt::MouseButton Button, TShiftState, int X, int Y)
{
    auto* port = qobject_cast<TVport*>(Sender);
    if (!port || Button != Qt::LeftButton) return;
    FDragPort = nullptr;  // a drag whose release never came is given up
    // A turn runs to its end without the message loop; a press that comes meanwhile is dropped.
    if (Turning) return;
    TSticker sticker;
    if (!StickerAt(port, X, Y, sticker)) return;
    if (!Playing) {
        // Like a key, a press on the cube only ends the seeding.
        StopSeeding();
        return;
    }
    FDragPort = port;
    FDragX = X;
    FDragY = Y;
    FDragSticker = sticker;
    port->setCursor(Qt::ClosedHandCursor);
}

void TCubeForm::VportMouseMove(QObject* Sender, TShiftState Shift, int X, int Y)
{
    auto* port = qobject_cast<TVport*>(Sender);
    if (!port) return;
    if (FDragPort && Shift.Contains(ssLeft)) return;  // a drag keeps the closed hand to its end
    FDragPort = nullptr;  // the button went up unseen (the release went elsewhere)
    ShowPointer(port, X, Y);
}

void TCubeForm::VportMouseUp(QObject* Sender, Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (Button != Qt::LeftButton || !FDragPort || Sender != FDragPort) return;
    TVport* port = FDragPort;
    FDragPort = nullptr;
    // Only where the drag ends counts: one that comes back to its start turns nothing.
    const double ratio = PixelRatio(port);
    const TScreenVector drag{(X - FDragX) * ratio, (Y - FDragY) * ratio};
    if (IsLongEnough(drag, ratio)) {
        const TDragTurn turn = DragTurn(SeenFrom(port, FDragSticker), drag);
        if (turn.Turn != 0) DragTurnMade(turn.Turn, turn.Direction);
    }
    ShowPointer(port, X, Y);
}
