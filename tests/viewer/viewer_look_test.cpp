// Looking at and inspecting a scene: the eight standard views, the front view on Home, a click
// that picks a face, the mouse that orbits and zooms, the options dialog on the view, and keys
// after a click has put the focus on the view.
#include "viewer_fixture.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "platform/ui/page_control.h"
#include "setup/setup_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <tuple>

namespace {

struct Pose {
    // The camera's position and orientation, in the scene's coordinates.
    D3DVECTOR Position {}, Direction {}, Up {};
};

Pose CameraPose(TViewerForm& form)
{
    Pose pose;
    IDirect3DRMFrame* camera = form.Port->GetCamera();
    // Asked relative to IScene, so two poses compare in one frame whatever the camera's parent is.
    camera->GetPosition(form.D3dView->IScene, &pose.Position);
    camera->GetOrientation(form.D3dView->IScene, &pose.Direction, &pose.Up);
    return pose;
}

void ExpectNear(const D3DVECTOR& a, const D3DVECTOR& b, const char* what)
{
    // The tolerance grows with a's size only: for a = (100, 0, 0) it is 1e-3 * 101 = 0.101, and
    // near the origin it is 0.001.
    const float tolerance = 1e-3f * (1 + std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z));
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

void ExpectSamePose(const Pose& a, const Pose& b)
{
    ExpectNear(a.Position, b.Position, "position");
    ExpectNear(a.Direction, b.Direction, "direction");
    ExpectNear(a.Up, b.Up, "up");
}

// Counts the events of one type that reach a widget while it lives.
class TEventCounter : public QObject {
public:
    // The count lives with the caller; the filter goes away when the counter is destroyed, so the
    // widget must outlive it.
    TEventCounter(QWidget* widget, QEvent::Type type, int* count)
        : FType(type)
        , FCount(count)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == FType) ++*FCount;
        // Returning false lets every event go on to the widget, so counting changes nothing it
        // does.
        return false;
    }

private:
    QEvent::Type FType;
    int* FCount;
};

int DrawnOverlayPixels(TVport& port)
{
    // Counts every pixel with non-zero alpha; a cleared overlay gives 0.
    const QImage& layer = port.OverlayLayer();
    int drawn = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            drawn += qAlpha(layer.pixel(x, y)) != 0;
    return drawn;
}

} // namespace

TEST_F(ViewerTest, AClickPicksTheFaceUnderThePointerAndAClickBesideClearsIt)
{
    // sceneStatus is what the bar shows with nothing picked, for comparison after the pick is
    // cleared.
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    const QString sceneStatus = Status();
    struct Case {
        D3DVECTOR Inside; // a point of the face
        DWORD Face;
        const char* Status;
    } cases[] = {
        { { 0.5f, -0.5f, 0 }, 0, "Mesh Plate | face 0 | 3 vertices | colour 1.00 0.00 0.00 (#FF0000)" },
        { { -0.5f, 0.5f, 0 }, 1, "Mesh Plate | face 1 | 3 vertices | colour 0.00 0.00 1.00 (#0000FF)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Face);
        // Clicks at the logical pixel where a point inside the face is drawn, so the pick does not
        // depend on the window's size or pixel ratio.
        QTest::mouseClick(Form->Port, Qt::LeftButton, {}, WhereDrawn(*Form, c.Inside));
        ASSERT_TRUE(Form->Picked().Face);
        EXPECT_EQ(Form->Picked().FaceIndex, c.Face);
        EXPECT_EQ(Status(), QString::fromUtf8(c.Status));
        // The picked face's outline lives on the overlay layer, not in the rendered picture.
        EXPECT_GT(DrawnOverlayPixels(*Form->Port), 0) << "the face's outline is drawn";
    }
    // Once drawn, the outline stays put: it does not make the view paint again and again.
    int paints = 0;
    // Paints of the view are counted only after both picks; about 20 rounds of 5 ms may bring at
    // most 2.
    TEventCounter counter(Form->D3dView, QEvent::Paint, &paints);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
    EXPECT_LE(paints, 2);

    // The pixel (3, 3) lies beside the plate, so the click hits no face and the status falls back
    // to the scene's.
    QTest::mouseClick(Form->Port, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(Form->Picked().Face);
    EXPECT_EQ(Status(), sceneStatus);
    EXPECT_EQ(DrawnOverlayPixels(*Form->Port), 0);
}

TEST_F(ViewerTest, ADragOrbitsWithoutPickingAndTheWheelMovesNearer)
{
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    const Pose opened = CameraPose(*Form);
    const QPoint from = WhereDrawn(*Form, { 0.5f, -0.5f, 0 });
    // Press, move and release are sent by hand so the move carries the held left button and the
    // pointer travels 60 logical pixels to the right.
    QMouseEvent press(
        QEvent::MouseButtonPress, from, Form->Port->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Form->Port, &press);
    const QPoint to = from + QPoint(60, 0);
    QMouseEvent move(QEvent::MouseMove, to, Form->Port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Form->Port, &move);
    QMouseEvent release(
        QEvent::MouseButtonRelease, to, Form->Port->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(Form->Port, &release);
    // A press and release at different points must orbit only, leaving nothing picked.
    EXPECT_FALSE(Form->Picked().Face) << "a drag is no click";
    const Pose turned = CameraPose(*Form);
    const D3DVECTOR c = Form->SceneCentre();
    const auto distance = [&](const Pose& p) {
        return std::hypot(p.Position.x - c.x, p.Position.y - c.y, p.Position.z - c.z);
    };
    // Orbiting turns the camera about SceneCentre, so its distance from the centre stays within
    // 0.1%.
    EXPECT_NEAR(distance(turned), distance(opened), 1e-3 * distance(opened)) << "orbiting keeps the distance";
    // A horizontal drag must turn the viewing direction noticeably: its x changes by more than
    // 0.1.
    EXPECT_GT(std::fabs(turned.Direction.x - opened.Direction.x), 0.1f);

    // One wheel notch (angle delta 120) is expected to bring the camera to 0.85 of its distance
    // from the centre.
    QWheelEvent wheel(QPointF(from), QPointF(Form->Port->mapToGlobal(from)), {}, QPoint(0, 120), Qt::NoButton,
        {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Form->Port, &wheel);
    EXPECT_NEAR(distance(CameraPose(*Form)), 0.85 * distance(turned), 1e-3 * distance(turned));
}

TEST_F(ViewerTest, CtrlSOpensTheOptionsDialogOnTheViewersView)
{
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    // SetupForm is a global the viewer uses; the test deletes it and sets it back to null at the
    // end.
    SetupForm = new TSetupForm(nullptr);
    bool shown = false;
    QTimer closer;
    // Press blocks while the dialog is modal; a zero-interval timer still fires inside the
    // dialog's event loop, waits until Modal() is true, checks the dialog and closes it.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!SetupForm->Modal()) return;
        shown = true;
        EXPECT_EQ(SetupForm->View, Form->D3dView);
        EXPECT_TRUE(SetupForm->PageControl->isEnabled()) << "the dialog found the viewer's device";
        // Closing ends the modal loop, which lets Press return.
        SetupForm->Close();
    });
    closer.start();
    Press(Qt::Key_S, Qt::ControlModifier);
    // True only if the timer saw the dialog while it was modal.
    EXPECT_TRUE(shown);
    delete SetupForm;
    SetupForm = nullptr;
}

TEST_F(ViewerTest, KeysReachTheViewerWhenAClickHasPutTheFocusOnTheView)
{
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    const QString next = Write("plate2.x", kPlateScene);
    // The window must be active for QApplication::focusWidget() to name the widget that has the
    // keyboard.
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const Pose opened = CameraPose(*Form);
    // The click beside the plate picks nothing but must put the focus on the view.
    QTest::mouseClick(Form->Port, Qt::LeftButton, {}, QPoint(3, 3));
    // Keys go where the keyboard's focus is, as the window system sends them.
    auto key = [](int qtKey) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(qtKey)); };
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key 2 chooses one of the standard views, so the camera must move away from the pose it
    // had on opening.
    key(Qt::Key_2);
    const Pose two = CameraPose(*Form);
    EXPECT_NE(std::make_tuple(two.Position.x, two.Position.y, two.Position.z),
        std::make_tuple(opened.Position.x, opened.Position.y, opened.Position.z));
    // Home gives back the front view, which is the pose fitted on opening.
    key(Qt::Key_Home);
    ExpectSamePose(CameraPose(*Form), opened);
    // Right opens the next file in the folder by name, which here is plate2.x.
    key(Qt::Key_Right);
    EXPECT_EQ(Form->FileName(), next);
}
