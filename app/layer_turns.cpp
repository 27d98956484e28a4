// Quarter turns of the cube's layers: the layer's cubie frames are gathered under the handle
// frame, which turns about the cube centre while the view renders a fixed number of frames.
#include "app/cube_form.h"

#include "app/turn_table.h"
#include "d3dvcs/d3d_view.h"
#include "platform/rm/interface/rm.h"
#include "platform/ui/speed_button.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The component of `v` along `axis`; a value outside the three named axes falls back to x.
float Coordinate(const D3DVECTOR& v, TTurnAxis axis)
{
    switch (axis) {
    case TTurnAxis::X: return v.x;
    case TTurnAxis::Y: return v.y;
    case TTurnAxis::Z: return v.z;
    }
    return v.x;
}

// The unit vector of `axis`, in the form SetRotation takes; the same fallback to x.
D3DVECTOR AxisVector(TTurnAxis axis)
{
    switch (axis) {
    case TTurnAxis::X: return {1, 0, 0};
    case TTurnAxis::Y: return {0, 1, 0};
    case TTurnAxis::Z: return {0, 0, 1};
    }
    return {1, 0, 0};
}

}  // namespace

void TCubeForm::sb1Click(QObject* Sender) { Turn(1, Sender); }
void TCubeForm::sb2Click(QObject* Sender) { Turn(2, Sender); }
void TCubeForm::sb3Click(QObject* Sender) { Turn(3, Sender); }
void TCubeForm::sb4Click(QObject* Sender) { Turn(4, Sender); }
void TCubeForm::sb5Click(QObject* Sender) { Turn(5, Sender); }
void TCubeForm::sb6Click(QObject* Sender) { Turn(6, Sender); }
void TCubeForm::sb7Click(QObject* Sender) { Turn(7, Sender); }
void TCubeForm::sb8Click(QObject* Sender) { Turn(8, Sender); }
void TCubeForm::sb9Click(QObject* Sender) { Turn(9, Sender); }

// Turns 1..9 map to sb1..sb9 in order; any other number gives null. Turn compares its Sender with
// this button, so only a click on the turn's own button is recorded.
TSpeedButton* TCubeForm::TurnButton(int turn) const
{
    TSpeedButton* const buttons[] = {sb1, sb2, sb3, sb4, sb5, sb6, sb7, sb8, sb9};
    return IsTurnNumber(turn) ? buttons[turn - kFirstTurn] : nullptr;
}

// Gathers the layer, then gives the handle frame a rotation of TurnDirection times a quarter turn
// split over Steps frames. For example, with Steps 10 each rendered frame adds pi/20, and the ten
// ticks in AnimateTurn add up to 90 degrees. Callers that pass `this` (PlayMove, DragTurnMade) are
// not recorded here.
bool TCubeForm::Turn(int turn, QObject* Sender)
{
    if (!SelectSlab(turn)) return false;
    const D3DVECTOR axis = AxisVector(TurnLayer(turn).Axis);
    const double angle = TurnDirection * kPi * 0.5 / Steps;
    IHandleFrame->SetRotation(ICubeCenter, axis.x, axis.y, axis.z, static_cast<D3DVALUE>(angle));
    AnimateTurn();
    if (Sender != nullptr && Sender == TurnButton(turn)) RecordMove(turn);
    return true;
}

// Refuses while a turn runs or before the frames exist. It moves under the handle frame each child
// of the cube centre whose position on the layer's axis lies in the layer. It still returns true
// when no child matched.
bool TCubeForm::SelectSlab(int turn)
{
    if (!ICubeCenter || !IHandleFrame || !IsTurnNumber(turn)) return false;
    if (Turning) return false;
    // The cubies of the previous turn are still under the handle frame and go back first.
    ReleaseSlab();
    IDirect3DRMFrameArray* children = nullptr;
    if (FAILED(ICubeCenter->GetChildren(&children)) || !children) return false;
    const TTurnLayer layer = TurnLayer(turn);
    const DWORD count = children->GetSize();
    for (DWORD i = 0; i < count; ++i) {
        IDirect3DRMFrame* child = nullptr;
        if (FAILED(children->GetElement(i, &child)) || !child) continue;
        D3DVECTOR position{};
        if (SUCCEEDED(child->GetPosition(ICubeCenter, &position)) &&
            InLayer(layer, Coordinate(position, layer.Axis)))
            IHandleFrame->AddChild(child);
        // Drops the reference GetElement returned.
        child->Release();
    }
    children->Release();
    return true;
}

// Moves every child of the handle frame back under the cube centre; it does nothing if either
// frame is missing.
void TCubeForm::ReleaseSlab()
{
    if (!IHandleFrame || !ICubeCenter) return;
    IDirect3DRMFrameArray* children = nullptr;
    if (FAILED(IHandleFrame->GetChildren(&children)) || !children) return;
    const DWORD count = children->GetSize();
    for (DWORD i = 0; i < count; ++i) {
        IDirect3DRMFrame* child = nullptr;
        if (FAILED(children->GetElement(i, &child)) || !child) continue;
        ICubeCenter->AddChild(child);
        child->Release();
    }
    children->Release();
}

// While Turning is set, SelectSlab refuses new turns and mouse presses are dropped. Each Tick
// renders one frame and applies the rotation set in Turn. The zero rotations about all three axes
// then leave the handle frame still for later ticks.
void TCubeForm::AnimateTurn()
{
    Turning = true;
    for (int i = 0; i < Steps; ++i) D3dView->Tick();
    IHandleFrame->SetRotation(ICubeCenter, 1, 0, 0, 0);
    IHandleFrame->SetRotation(ICubeCenter, 0, 1, 0, 0);
    IHandleFrame->SetRotation(ICubeCenter, 0, 0, 1, 0);
    Turning = false;
}

// Passing `this` as Sender keeps Turn from recording; a number outside 1..9 does nothing.
void TCubeForm::PlayMove(std::intptr_t turn)
{
    switch (turn) {
    case 1: sb1Click(this); break;
    case 2: sb2Click(this); break;
    case 3: sb3Click(this); break;
    case 4: sb4Click(this); break;
    case 5: sb5Click(this); break;
    case 6: sb6Click(this); break;
    case 7: sb7Click(this); break;
    case 8: sb8Click(this); break;
    case 9: sb9Click(this); break;
    default: break;
    }
}

void TCubeForm::ReplayMove(std::intptr_t move)
{
    // Zero, positive numbers and anything below -9 go to PlayMove unchanged.
    if (move >= 0 || move < -kLastTurn) {
        PlayMove(move);  // nothing for a number that names no turn
        return;
    }
    // A move made the other way round: the same turn with the direction flipped, so that an
    // undo (TurnDirection -1) turns it forward again.
    const int direction = TurnDirection;
    // For example, move -4 replayed forward (TurnDirection 1) plays turn 4 with direction -1. An
    // undo (TurnDirection -1) plays turn 4 with direction 1.
    TurnDirection = -direction;
    PlayMove(-move);
    TurnDirection = direction;
}

void TCubeForm::DragTurnMade(int turn, int direction)
{
    // Only directions 1 and -1 are accepted.
    if (!IsTurnNumber(turn) || (direction != 1 && direction != -1)) return;
    const int turnDirection = TurnDirection;
    TurnDirection = direction;
    const bool turned = Turn(turn, this);
    TurnDirection = turnDirection;
    // Turn did not record (its Sender is `this`), so the sign is recorded here. For example, turn
    // 3 with direction -1 is stored as -3. TurnDirection was restored above even when the turn
    // failed.
    if (turned) RecordMove(direction * turn);
}
