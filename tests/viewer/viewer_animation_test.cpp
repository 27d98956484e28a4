// Playing a scene's animation in the viewer: Space, A and Shift+A with their status texts, no
// redraws while paused, poses that follow the clock, Save As keeping the animation, and
// pictures of a shared walking character at three times of its walk.
#include "viewer_fixture.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "platform/rm/interface/animation.h"
#include "viewer/animation_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

namespace {

// The plate turns about z in set "Turn" (one second, ten ticks a second) and moves up in
// "Lift" (two seconds).
const QByteArray kTurningPlate = QByteArray(kPlateScene) + R"(
AnimTicksPerSecond { 10; }
AnimationSet Turn { Animation { {Body} AnimationKey { 0; 3; 0; 4; 1,0,0,0;;, 5; 4; 0,0,0,1;;, 10; 4; -1,0,0,0;;; } } }
AnimationSet Lift { Animation { {Body} AnimationKey { 2; 2; 0; 3; 0,0,0;;, 20; 3; 0,1,0;;; } } }
)";

int CountRedraws(TViewerForm& form, int milliseconds)
{
    int redraws = 0;
    form.D3dView->SetOnRedraw([&](QObject*) { ++redraws; });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    form.D3dView->SetOnRedraw({});
    return redraws;
}

D3DVECTOR BodyUp(TViewerForm& form)
{
    rm::RefPtr<IDirect3DRMFrameArray> children;
    form.SceneRoot()->GetChildren(children.put());
    rm::RefPtr<IDirect3DRMFrame> body;
    children->GetElement(0, body.put());
    D3DVECTOR dir, up;
    body->GetOrientation(form.SceneRoot(), &dir, &up);
    return up;
}

TEST_F(ViewerTest, SpaceAndATakeTheAnimationThroughItsSetsWithTheirStatusTexts)
{
    ASSERT_TRUE(Form->OpenFile(Write("turning.x", kTurningPlate)));
    EXPECT_TRUE(Status().endsWith(QStringLiteral("| Set Turn (1/2) 0.00 / 1.00 s, paused (Space plays)")))
        << Status().toStdString();
    const D3DVECTOR rest = BodyUp(*Form);
    EXPECT_NEAR(rest.y, 1, 1e-5);  // opened still, at rest
    EXPECT_EQ(CountRedraws(*Form, 150), 0);

    Press(Qt::Key_Space);
    EXPECT_TRUE(Form->Player->Playing());
    EXPECT_GT(CountRedraws(*Form, 300), 3);
    EXPECT_TRUE(Status().contains(QStringLiteral("Set Turn (1/2)"))) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral(", playing"))) << Status().toStdString();
    Press(Qt::Key_Space);
    EXPECT_FALSE(Form->Player->Playing());
    const double pausedAt = Form->Player->Time();
    EXPECT_GT(pausedAt, 0.2);  // the clock ran
    EXPECT_EQ(CountRedraws(*Form, 150), 0);
    EXPECT_EQ(Form->Player->Time(), pausedAt);

    Press(Qt::Key_A);
    EXPECT_TRUE(Status().endsWith(QStringLiteral("| Set Lift (2/2) 0.00 / 2.00 s, paused (Space plays)")))
        << Status().toStdString();
    Press(Qt::Key_A);
    EXPECT_TRUE(Status().contains(QStringLiteral("Set Turn (1/2)"))) << Status().toStdString();
    Press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(Status().contains(QStringLiteral("Set Lift (2/2)"))) << Status().toStdString();
    Press(Qt::Key_A, Qt::ShiftModifier);
    // Turn at 0.5 s is its key of tick 5, half a turn about z: up points down, and a click
    // where the red face lies at rest picks the blue one turned there.
    const QPoint lowerRight = WhereDrawn(*Form, {0.5f, -0.5f, 0});
    QTest::mouseClick(Form->Port, Qt::LeftButton, {}, lowerRight);
    ASSERT_TRUE(Form->Picked().Face);
    EXPECT_EQ(Form->Picked().FaceIndex, 0u);
    Form->Player->ShowTime(0.5);
    EXPECT_NEAR(BodyUp(*Form).y, -1, 1e-4);
    QTest::mouseClick(Form->Port, Qt::LeftButton, {}, lowerRight);
    ASSERT_TRUE(Form->Picked().Face);
    EXPECT_EQ(Form->Picked().FaceIndex, 1u);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Mesh Plate | face 1"))) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral("| Set Turn (1/2) 0.50 / 1.00 s, paused (Space plays)")))
        << Status().toStdString();
    // Home fits again and does not stop a playing animation.
    Press(Qt::Key_Space);
    Press(Qt::Key_Home);
    EXPECT_TRUE(Form->Player->Playing());
    Press(Qt::Key_Space);
}

TEST_F(ViewerTest, APlateWithoutAnimationShowsNoAnimationStatusAndIgnoresSpace)
{
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    Press(Qt::Key_Space);
    EXPECT_FALSE(Form->Player->Playing());
    EXPECT_FALSE(Status().contains(QStringLiteral("Set ")));
    EXPECT_EQ(CountRedraws(*Form, 100), 0);
}

TEST_F(ViewerTest, SaveAsKeepsTheAnimationAndTheRestPoseInEveryEncoding)
{
    for (rm::XFileEncoding encoding :
         {rm::XFileEncoding::Text, rm::XFileEncoding::Binary, rm::XFileEncoding::CompressedText}) {
        SCOPED_TRACE(rm::XFileEncodingName(encoding));
        ASSERT_TRUE(Form->OpenFile(Write("turning.x", kTurningPlate)));
        Form->Player->ShowTime(0.25);  // saved while posed: the file still holds the rest pose
        const QString saved = QDir(Dir.path()).filePath(QStringLiteral("saved.x"));
        QFile::remove(saved);
        ASSERT_TRUE(Form->SaveAs(saved, encoding));
        ASSERT_TRUE(Form->OpenFile(saved));
        EXPECT_NEAR(BodyUp(*Form).y, 1, 1e-5);
        const auto sets = rm::AnimationSetsOf(Form->SceneRoot());
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0].name, "Turn");
        EXPECT_EQ(sets[1].name, "Lift");
        EXPECT_DOUBLE_EQ(sets[1].seconds, 2);
        EXPECT_EQ(sets[0].animations, 1u);
        Form->Player->ShowTime(0.5);
        EXPECT_NEAR(BodyUp(*Form).y, -1, 1e-4);
    }
}

// The shared files with animation open and play; with ZTARN_SHOTS set, pictures of the
// walking character at three times are written there to be looked at.
TEST_F(ViewerTest, SharedAnimatedFilesPlayAndTheCharacterWalks)
{
    const QString shared = SharedScenes();
    if (shared.isEmpty()) GTEST_SKIP() << "no shared scene files at " ZTARN_SHARED_DIR "/xfiles";
    for (const char* file : {"blitz_ladders.x", "irr_earth.x", "mtg_character.x"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Form->OpenFile(QDir(shared).filePath(QString::fromLatin1(file))));
        ASSERT_TRUE(Form->Player->HasAnimation());
        Press(Qt::Key_Space);
        EXPECT_GT(CountRedraws(*Form, 200), 0);
        Press(Qt::Key_Space);
    }
    const QByteArray shots = qgetenv("ZTARN_SHOTS");
    if (shots.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(shots));
    Form->resize(800, 600);
    // The character's walk cycle is ticks 168 to 187 (at 30 ticks a second); seen from the side.
    Press(Qt::Key_2);
    for (int tick : {170, 175, 180}) {
        Form->Player->ShowTime(tick / rm::kDefaultTicksPerSecond);
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("%1/mtg_character_tick%2.png").arg(QString::fromLocal8Bit(shots)).arg(tick);
        EXPECT_TRUE(Form->D3dView->Picture().save(name)) << name.toStdString();
    }
}

}  // namespace
