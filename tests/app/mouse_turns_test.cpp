// Turning layers by dragging stickers across the viewports, with mouse events sent to the
// viewport controls as the player's pointer would make them.
#include "game_form_fixture.h"

#include "d3dvcs/vport.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/status_bar.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <array>
#include <cmath>
#include <functional>

namespace {

using TGrid = std::array<int, 3>;  // a cubie's place on the grid, cube centre coordinates

float At(const D3DVECTOR& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

class MouseTurns : public GameFormTest {
protected:
    // Where a point in cube centre coordinates shows in a viewport control, in its coordinates.
    QPointF ShownAt(TVport* port, D3DVECTOR point)
    {
        D3DVECTOR world{};
        D3DRMVECTOR4D screen{};
        Form->ICubeCenter->Transform(&world, &point);
        port->IRMVport->Transform(&screen, &world);
        // Device pixels to the control's logical ones, on a screen of any pixel ratio.
        const double ratio = port->devicePixelRatioF();
        return QPointF(screen.x / screen.w, screen.y / screen.w) / ratio - QPointF(port->pos());
    }
    // The middle of the sticker of the cubie at `cubie` that faces `sign` along `axis`, in cube
    // centre coordinates and on the screen.
    static D3DVECTOR StickerMiddle(TGrid cubie, int axis, int sign)
    {
        float c[3] = {float(cubie[0]), float(cubie[1]), float(cubie[2])};
        c[axis] += sign * 0.87f;
        return {c[0], c[1], c[2]};
    }
    QPoint StickerPoint(TVport* port, TGrid cubie, int axis, int sign)
    {
        return ShownAt(port, StickerMiddle(cubie, axis, sign)).toPoint();
    }
    // Where that sticker shows before `action` and after each frame it renders.
    std::vector<QPointF> TrackSticker(TVport* port, TGrid cubie, int axis, int sign,
                                      const std::function<void()>& action)
    {
        IDirect3DRMFrame* frame = nullptr;
        for (const auto& [name, place] : CubiePlaces(*Form))
            if (std::lround(place.Position.x) == cubie[0] && std::lround(place.Position.y) == cubie[1] &&
                std::lround(place.Position.z) == cubie[2]) {
                IDirect3DRMObject* object = nullptr;
                Form->D3dView->IRM->GetNamedObject(name.c_str(), &object);
                object->QueryInterface(IID_IDirect3DRMFrame, reinterpret_cast<void**>(&frame));
                object->Release();
            }
        if (!frame) return {};
        D3DVECTOR middle = StickerMiddle(cubie, axis, sign), world{}, local{};
        Form->ICubeCenter->Transform(&world, &middle);
        frame->InverseTransform(&local, &world);  // the sticker's middle moves with its cubie
        std::vector<QPointF> track{ShownAt(port, middle)};
        Form->D3dView->SetOnRedraw([&](QObject*) {
            D3DVECTOR nowWorld{}, now{};
            frame->Transform(&nowWorld, &local);
            Form->ICubeCenter->InverseTransform(&now, &nowWorld);
            track.push_back(ShownAt(port, now));
        });
        action();
        Form->D3dView->SetOnRedraw({});
        frame->Release();
        return track;
    }
    // How a unit step along a cube axis shows on the screen of `port`, scaled to `length` pixels.
    QPoint AxisOnScreen(TVport* port, int axis, double length)
    {
        float step[3] = {0, 0, 0};
        step[axis] = 1;
        const QPointF d = ShownAt(port, {step[0], step[1], step[2]}) - ShownAt(port, {0, 0, 0});
        return (d * (length / std::hypot(d.x(), d.y()))).toPoint();
    }
    // The green sticker at the top corner of the right view, and a drag along the cube's Y axis
    // there: that turns the top layer.
    QPoint GreenCorner() { return StickerPoint(Form->RightPort, {2, 2, 2}, 0, 1); }
    QPoint AlongY(double length) { return AxisOnScreen(Form->RightPort, 1, length); }

    void Send(TVport* port, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(port->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &event);
    }
    void Move(TVport* port, QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        Send(port, QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void Press(TVport* port, QPoint at)
    {
        Send(port, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void Release(TVport* port, QPoint at)
    {
        Send(port, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // Press, move there in five steps, release.
    void Drag(TVport* port, QPoint from, QPoint by)
    {
        Press(port, from);
        for (int i = 1; i <= 5; ++i) Move(port, from + by * i / 5, Qt::LeftButton);
        Release(port, from + by);
    }
};

// Cubies whose place changed, by their place on the grid before.
std::vector<TGrid> Moved(const TCubiePlaces& before, const TCubiePlaces& after)
{
    std::vector<TGrid> moved;
    for (const auto& [name, place] : before) {
        const TCubiePlace& now = after.at(name);
        float change = 0;
        for (int a = 0; a < 3; ++a)
            change = std::max({change, std::abs(At(place.Position, a) - At(now.Position, a)),
                               std::abs(At(place.Direction, a) - At(now.Direction, a)),
                               std::abs(At(place.Up, a) - At(now.Up, a))});
        if (change > 1e-3f)
            moved.push_back({int(std::lround(place.Position.x)), int(std::lround(place.Position.y)),
                             int(std::lround(place.Position.z))});
    }
    return moved;
}

struct TStickerCase {
    const char* What;
    bool Left;    // in the left viewport, else the right one
    TGrid Cubie;  // the sticker's cubie
    int Face;     // the axis the sticker faces along (0 X, 1 Y, 2 Z)
    int Sign;     // and which way
};

TEST_F(MouseTurns, ADragAlongEachInFaceAxisTurnsTheLayerThatCarriesTheSticker)
{
    StartPlay();
    const TStickerCase stickers[] = {
        {"right view, blue top", false, {2, 0, 2}, 2, 1},
        {"right view, green side", false, {2, 2, 2}, 0, 1},
        {"right view, red side", false, {0, 2, -2}, 1, 1},
        {"left view, pink side", true, {-2, -2, 0}, 0, -1},
    };
    for (const TStickerCase& s : stickers) {
        TVport* port = s.Left ? Form->LeftPort : Form->RightPort;
        const QPoint start = StickerPoint(port, s.Cubie, s.Face, s.Sign);
        for (int along : {(s.Face + 1) % 3, (s.Face + 2) % 3}) {
            const int about = 3 - s.Face - along;
            SCOPED_TRACE(testing::Message() << s.What << ", dragged along axis " << along);
            const TCubiePlaces before = CubiePlaces(*Form);
            const QPoint drag = AxisOnScreen(port, along, 20);

            const std::vector<QPointF> track =
                TrackSticker(port, s.Cubie, s.Face, s.Sign, [&] { Drag(port, start, drag); });
            // The sticker sets off along the drag.
            ASSERT_EQ(track.size(), 6u) << "a quarter turn in five frames";
            const QPointF first = track[1] - track[0];
            EXPECT_GT(QPointF::dotProduct(first, QPointF(drag)) / std::hypot(first.x(), first.y()) / 20, 0.8);
            // Exactly the layer about the third axis through the cubie turned.
            const TCubiePlaces after = CubiePlaces(*Form);
            const std::vector<TGrid> moved = Moved(before, after);
            EXPECT_EQ(moved.size(), s.Cubie[about] == 0 ? 8u : 9u);
            for (const TGrid& g : moved) EXPECT_EQ(g[about], s.Cubie[about]);

            // The drag the other way from the same point turns it back.
            Drag(port, start, -drag);
            ExpectSamePlaces(before, CubiePlaces(*Form));
        }
    }
    EXPECT_EQ(Form->StepsDone, 16);
}

TEST_F(MouseTurns, MovesTheOtherWayRoundAreKeptNegativeAndStepBackAndForth)
{
    StartPlay();
    const TCubiePlaces start = CubiePlaces(*Form);
    Drag(Form->RightPort, GreenCorner(), AlongY(-25));
    ASSERT_EQ(Form->Moves, std::vector<std::intptr_t>{-7});
    EXPECT_EQ(Form->Position, 1);
    EXPECT_EQ(Form->StepsDone, 1);
    EXPECT_FALSE(Form->sbPause->Down()) << "a move releases the pause";
    const TCubiePlaces reversed = CubiePlaces(*Form);

    Form->sbBackwardClick(Form->sbBackward);
    ExpectSamePlaces(start, CubiePlaces(*Form));
    Form->sbFarwardClick(Form->sbFarward);
    ExpectSamePlaces(reversed, CubiePlaces(*Form));
    Click(7);  // the button's turn is the other way round
    ExpectSamePlaces(start, CubiePlaces(*Form));

    // A mix of both kinds: Home undoes them all, End makes them all again.
    Drag(Form->RightPort, GreenCorner(), AlongY(25));
    Click(4);
    TVport* right = Form->RightPort;
    TVport* left = Form->LeftPort;
    Drag(right, StickerPoint(right, {0, 2, -2}, 1, 1), AxisOnScreen(right, 0, -25));
    Drag(left, StickerPoint(left, {-2, -2, 0}, 0, -1), AxisOnScreen(left, 2, 25));
    EXPECT_EQ(Form->Moves, (std::vector<std::intptr_t>{-7, 7, 7, 4, 9, 3}));
    EXPECT_EQ(Form->StepsDone, 6);
    const TCubiePlaces end = CubiePlaces(*Form);
    Form->sbHomeClick(Form->sbHome);
    ExpectSamePlaces(start, CubiePlaces(*Form));
    Form->sbEndClick(Form->sbEnd);
    ExpectSamePlaces(end, CubiePlaces(*Form));
    EXPECT_EQ(Form->StepsDone, 6) << "steps through the history are not counted";
}

TEST_F(MouseTurns, APressOffTheCubeOrDuringATurnAndAShortDragTurnNothing)
{
    StartPlay();
    const TCubiePlaces start = CubiePlaces(*Form);
    Drag(Form->RightPort, {3, 3}, {30, 0});  // the corner of the viewport shows the background
    // Between two stickers of the top, where the black inner face of a cubie shows.
    const QPoint gap = ShownAt(Form->RightPort, {1, 0, 2.87f}).toPoint();
    Drag(Form->RightPort, gap, AxisOnScreen(Form->RightPort, 0, 25));
    Drag(Form->RightPort, GreenCorner(), AlongY(3));
    Press(Form->RightPort, GreenCorner());  // out and back to where it started
    Move(Form->RightPort, GreenCorner() + AlongY(30), Qt::LeftButton);
    Release(Form->RightPort, GreenCorner());
    // A drag whose release went astray, then a move with the button up, then a release.
    Press(Form->RightPort, GreenCorner());
    Move(Form->RightPort, GreenCorner() + AlongY(30));
    Release(Form->RightPort, GreenCorner() + AlongY(30));
    ExpectSamePlaces(start, CubiePlaces(*Form));
    EXPECT_TRUE(Form->Moves.empty());
    // A press whose release went astray does not hold up the next drag.
    Press(Form->RightPort, GreenCorner());
    Drag(Form->RightPort, GreenCorner(), AlongY(25));
    EXPECT_EQ(Form->Moves, std::vector<std::intptr_t>{7});
    Form->sbBackwardClick(Form->sbBackward);
    ExpectSamePlaces(start, CubiePlaces(*Form));

    // A drag that comes while a turn renders its frames is dropped.
    bool dragged = false;
    Form->D3dView->SetOnRedraw([&](QObject*) {
        if (dragged) return;
        dragged = true;
        Drag(Form->RightPort, GreenCorner(), AlongY(25));
    });
    Click(5);
    Form->D3dView->SetOnRedraw({});
    EXPECT_TRUE(dragged);
    EXPECT_EQ(Form->Moves, std::vector<std::intptr_t>{5}) << "the move ahead was dropped";
    Form->sbBackwardClick(Form->sbBackward);
    ExpectSamePlaces(start, CubiePlaces(*Form));
}

TEST_F(MouseTurns, APressOnTheCubeEndsTheSeedingAndTurnsNothing)
{
    const TCubiePlaces start = CubiePlaces(*Form);
    Drag(Form->RightPort, {3, 3}, {30, 0});
    EXPECT_FALSE(Form->Playing) << "a press beside the cube does not end the seeding";
    Drag(Form->RightPort, GreenCorner(), AlongY(25));
    EXPECT_TRUE(Form->Playing);
    EXPECT_TRUE(Form->paRight->isEnabled());
    EXPECT_EQ(Form->StatBar->SimpleText(), QString());
    EXPECT_TRUE(Form->Moves.empty());
    ExpectSamePlaces(start, CubiePlaces(*Form));
}

TEST_F(MouseTurns, ThePointerIsAHandOverAStickerInPlay)
{
    TVport* port = Form->RightPort;
    Move(port, GreenCorner());
    EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor) << "not while seeding";
    StartPlay();
    Move(port, GreenCorner());
    EXPECT_EQ(port->cursor().shape(), Qt::OpenHandCursor);
    Press(port, GreenCorner());
    EXPECT_EQ(port->cursor().shape(), Qt::ClosedHandCursor);
    Move(port, {3, 3}, Qt::LeftButton);
    EXPECT_EQ(port->cursor().shape(), Qt::ClosedHandCursor) << "to the end of the drag";
    Release(port, {3, 3});
    EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
