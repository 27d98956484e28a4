// The game form as built: controls, status bar, the 3D view with its two viewports, the loaded
// cube, the splitter and resize limits, failures of the set-up calls, destruction.
#include "game_form_fixture.h"

#include "app/game_clock.h"
#include "d3dvcs/vport.h"
#include "platform/sys/resources.h"
#include "platform/sys/screen_metrics.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/status_bar.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTimer>

#include <string>

namespace {

using FormAssembly = GameFormTest;

// Returns the object's name as read through GetName into a 64-byte buffer. Gives an empty string
// for a null object or a failed call.
std::string ObjectName(IDirect3DRMObject* object)
{
    char name[64] = {};
    DWORD size = sizeof name;
    if (!object || FAILED(object->GetName(&size, name))) return {};
    return name;
}

// Checks each picture button's parent panel, its 25×25 rectangle, its hint and its picture. Also
// checks the About and Pause button settings and the range of TurnButton.
TEST_F(FormAssembly, ButtonsStandWhereTheFormPlacesThem)
{
    struct Place {
        TSpeedButton* Button;
        QWidget* Parent;
        int Left, Top;
        const char* Hint;
    };
    TCubeForm& f = *Form;
    const Place places[] = {
        {f.sbHome, f.paPlay, 2, 4, "Home"},           {f.sbBackward, f.paPlay, 26, 4, "Back One"},
        {f.sbFarward, f.paPlay, 50, 4, "Farward One"}, {f.sbEnd, f.paPlay, 74, 4, "End"},
        {f.sbSetup, f.paSetup, 8, 4, "Direct3D Setup"}, {f.sbPause, f.paSetup, 40, 4, "Pause Game"},
        {f.sbAbout, f.paSetup, 72, 4, ""},
        {f.sb9, f.paRight, 4, 4, "NUM 9"},   {f.sb8, f.paRight, 4, 28, "NUM 8"},
        {f.sb7, f.paRight, 4, 52, "NUM 7"},  {f.sb6, f.paRight, 4, 82, "NUM 6"},
        {f.sb5, f.paRight, 4, 106, "NUM 5"}, {f.sb4, f.paRight, 4, 130, "NUM 4"},
        {f.sb3, f.paRight, 4, 160, "NUM 3"}, {f.sb2, f.paRight, 4, 184, "NUM 2"},
        {f.sb1, f.paRight, 4, 208, "NUM 1"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.Button->objectName().toStdString());
        EXPECT_EQ(p.Button->parentWidget(), p.Parent);
        EXPECT_EQ(p.Button->geometry(), QRect(p.Left, p.Top, 25, 25));
        EXPECT_EQ(p.Button->Hint(), QString::fromUtf8(p.Hint));
        // The About button has an empty hint, so its accessible name is not compared with it.
        if (p.Button != f.sbAbout) {
            EXPECT_EQ(p.Button->accessibleName(), QString::fromUtf8(p.Hint));
        }
        // Only the About button lacks a picture; it shows the caption "?" instead.
        EXPECT_EQ(p.Button->Glyph().isNull(), p.Button == f.sbAbout);
    }
    EXPECT_EQ(f.sbAbout->Caption(), "?");
    // Pause is a toggle in group 11 that may be released with nothing down, and it starts pressed.
    EXPECT_EQ(f.sbPause->GroupIndex(), 11);
    EXPECT_TRUE(f.sbPause->AllowAllUp());
    EXPECT_TRUE(f.sbPause->Down());
    // Logical sizes: the pictures have as many pixels more as the screen is denser.
    for (int turn = 1; turn <= 9; ++turn)
        EXPECT_EQ(f.TurnButton(turn)->Glyph().deviceIndependentSize(), QSizeF(23, 23));
    EXPECT_EQ(f.sbHome->Glyph().deviceIndependentSize(), QSizeF(16, 16));
    // Turn numbers run from 1 to 9, and any number outside that range gives no button.
    EXPECT_EQ(f.TurnButton(0), nullptr);
    EXPECT_EQ(f.TurnButton(10), nullptr);
}

// Checks the docking chain from the bottom up. The 19-pixel status bar sits at the bottom, and the
// 35-pixel bottom panel sits above it. Inside that panel, Play, Setup and Start New Game stand
// right to left. The 33-pixel right panel fills the height above, and the view takes the rest.
TEST_F(FormAssembly, PanelsAndStatusBarFollowTheLayout)
{
    TCubeForm& f = *Form;
    EXPECT_EQ(f.windowTitle(), "Z-Tarn");
    EXPECT_TRUE(f.KeyPreview);
    EXPECT_EQ(f.StatBar->height(), 19);
    EXPECT_EQ(f.StatBar->geometry().bottom(), f.height() - 1);
    EXPECT_EQ(f.paBot->height(), 35);
    EXPECT_EQ(f.paBot->geometry().bottom(), f.StatBar->y() - 1);
    EXPECT_EQ(f.paPlay->width(), 104);
    EXPECT_EQ(f.paPlay->geometry().right(), f.paBot->contentsRect().right());  // inside the bevel
    EXPECT_EQ(f.paSetup->geometry().right(), f.paPlay->x() - 1);
    EXPECT_EQ(f.paStartNew->Caption(), "Start New Game");
    EXPECT_EQ(f.paStartNew->geometry().right(), f.paSetup->x() - 1);
    EXPECT_EQ(f.paPlay->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(f.paSetup->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(f.paRight->width(), 33);
    EXPECT_EQ(f.paRight->geometry().right(), f.width() - 1);
    EXPECT_EQ(f.paRight->geometry().bottom(), f.paBot->y() - 1);
    EXPECT_EQ(f.D3dView->geometry(), QRect(0, 0, f.paRight->x(), f.paBot->y()));
    EXPECT_EQ(f.Timer->interval(), 1000);
    EXPECT_TRUE(f.Timer->isActive());

    struct PanelCase {
        TBevelCut Bevel;
        int Width;
        const char* Text;
    };
    // Seven panels: raised captions alternate with lowered value panels, and the last panel is
    // raised and empty.
    const PanelCase panels[] = {
        {TBevelCut::bvRaised, 30, "Step"},  {TBevelCut::bvLowered, 50, ""}, {TBevelCut::bvRaised, 65, "Steps Done"},
        {TBevelCut::bvLowered, 50, ""},     {TBevelCut::bvRaised, 35, "Time"}, {TBevelCut::bvLowered, 70, ""},
        {TBevelCut::bvRaised, 50, ""},
    };
    ASSERT_EQ(f.StatBar->PanelCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.StatBar->Panel(i).Bevel, panels[i].Bevel) << i;
        EXPECT_EQ(f.StatBar->Panel(i).Width, panels[i].Width) << i;
        EXPECT_EQ(f.StatBar->PanelText(i), QString::fromUtf8(panels[i].Text)) << i;
    }
    // A new game is being seeded.
    EXPECT_TRUE(f.StatBar->SimplePanel());
    EXPECT_EQ(f.StatBar->SimpleText(), "Seeding... press any key to stop");
    EXPECT_FALSE(f.Playing);
    EXPECT_TRUE(Application->OnIdle == TIdleEvent::Bind(Form.get(), &TCubeForm::GameIdle));
}

// Texts in the font really used: a face wider than the layout was drawn for cuts "Steps Done"
// off in its 65-pixel panel. Values are the widest the game writes there.
TEST_F(FormAssembly, CaptionsFitTheirControlsInTheFontUsed)
{
    TCubeForm& f = *Form;
    EXPECT_EQ(QFontInfo(f.StatBar->font()).family(), "Liberation Sans");
    const QFontMetrics bar(f.StatBar->font());
    // The widest values the panels carry: five-digit counts and the time FormatTimeOfDay gives for
    // 0.9999.
    const QString shown[] = {"Step", "99999", "Steps Done", "99999", "Time", FormatTimeOfDay(0.9999), ""};
    // The seven panels are drawn only when the simple panel is off.
    f.StatBar->SetSimplePanel(false);
    for (int i = 0; i < 7; ++i) {
        f.StatBar->SetPanelText(i, shown[i]);
        EXPECT_LE(bar.horizontalAdvance(shown[i]), f.StatBar->PanelTextRect(i).width()) << shown[i].toStdString();
        // A text rectangle up to two pixels shorter than the font's line height is still accepted.
        EXPECT_GE(f.StatBar->PanelTextRect(i).height(), bar.height() - 2) << i;
    }
    f.StatBar->SetSimplePanel(true);
    // In simple mode the single text uses the rectangle of panel 0.
    EXPECT_LE(bar.horizontalAdvance(f.StatBar->SimpleText()), f.StatBar->PanelTextRect(0).width());

    const QFontMetrics big(f.paStartNew->font());
    EXPECT_LE(big.horizontalAdvance(f.paStartNew->Caption()), f.paStartNew->contentsRect().width() - 2);
    const QFontMetrics small(f.sbAbout->font());
    EXPECT_LE(small.horizontalAdvance(f.sbAbout->text()), f.sbAbout->width() - 4);
}

// The left port takes half the view width, rounded down, and the 5-pixel splitter follows it. For
// a 401-pixel view: left port width 200, splitter at 200, right port at 205 and 196 wide.
TEST_F(FormAssembly, ViewHoldsTwoOrthographicViewportsWithTheirCameras)
{
    TCubeForm& f = *Form;
    const int viewWidth = f.D3dView->width();
    EXPECT_EQ(f.LeftPort->geometry(), QRect(0, 0, viewWidth / 2, f.D3dView->height()));
    EXPECT_EQ(f.Splitter->geometry(), QRect(viewWidth / 2, 0, 5, f.D3dView->height()));
    EXPECT_EQ(f.RightPort->geometry(), QRect(viewWidth / 2 + 5, 0, viewWidth - viewWidth / 2 - 5, f.D3dView->height()));
    EXPECT_EQ(f.Splitter->cursor().shape(), Qt::SplitHCursor);

    struct PortCase {
        TVport* Port;
        const char* Name;
        const char* Camera;
    };
    // The viewport names are expected exactly as "LefPort" and "RighPort".
    for (const PortCase& c : {PortCase{f.LeftPort, "LefPort", "LeftCameraFrame"},
                              PortCase{f.RightPort, "RighPort", "RightCameraFrame"}}) {
        ASSERT_NE(c.Port->IRMVport, nullptr) << c.Name;
        EXPECT_EQ(ObjectName(c.Port->IRMVport), c.Name);
        EXPECT_EQ(c.Port->IRMVport->GetProjection(), D3DRMPROJECT_ORTHOGRAPHIC) << c.Name;
        EXPECT_FLOAT_EQ(c.Port->IRMVport->GetField(), 6.0f) << c.Name;
        EXPECT_EQ(ObjectName(c.Port->GetCamera()), c.Camera);
    }
    ASSERT_NE(f.D3dView->IRMDevice, nullptr);
    EXPECT_EQ(f.D3dView->IRMDevice->GetQuality(), D3DRMRENDER_GOURAUD);
}

// The 26 cubies sit at every point of the grid {-2, 0, 2}³ except the centre. The layer y = -2
// holds frames 1–9, y = 0 holds frames 10–17 (the centre is missing), and y = 2 holds frames
// 18–26. IHandleFrame holds no child.
TEST_F(FormAssembly, CubeCentreHoldsTheTwentySixCubiesOnTheGrid)
{
    struct Cubie {
        int Frame;
        float X, Y, Z;
    };
    const Cubie cubies[] = {
        {1, -2, -2, -2}, {2, 0, -2, -2}, {3, 2, -2, -2}, {4, 2, -2, 0},  {5, 2, -2, 2},  {6, 0, -2, 2},
        {7, -2, -2, 2},  {8, -2, -2, 0}, {9, 0, -2, 0},  {10, -2, 0, -2}, {11, 0, 0, -2}, {12, 2, 0, -2},
        {13, 2, 0, 0},   {14, 2, 0, 2},  {15, 0, 0, 2},  {16, -2, 0, 2},  {17, -2, 0, 0}, {18, -2, 2, -2},
        {19, 0, 2, -2},  {20, 2, 2, -2}, {21, 2, 2, 0},  {22, 2, 2, 2},   {23, 0, 2, 2},  {24, -2, 2, 2},
        {25, -2, 2, 0},  {26, 0, 2, 0},
    };
    EXPECT_EQ(ChildCount(Form->ICubeCenter), 26);
    EXPECT_EQ(ChildCount(Form->IHandleFrame), 0);
    const TCubiePlaces places = CubiePlaces(*Form);
    for (const Cubie& c : cubies) {
        const D3DVECTOR p = places.at("Frame" + std::to_string(c.Frame)).Position;
        EXPECT_NEAR(p.x, c.X, 1e-5) << c.Frame;
        EXPECT_NEAR(p.y, c.Y, 1e-5) << c.Frame;
        EXPECT_NEAR(p.z, c.Z, 1e-5) << c.Frame;
    }
}

// On release, the left port's width becomes the splitter's x plus the release x minus 2, clamped
// between 0 and the limit. From a splitter at 200: x = 2 gives 200, x = -30 gives 168, and -10000
// gives 0.
TEST_F(FormAssembly, SplitterReleaseSetsTheLeftWidthWithinTheView)
{
    TCubeForm& f = *Form;
    f.show();
    // For example, a right panel at 367 gives a limit of 361.
    const int limit = f.paRight->x() - 5 - 1;  // splitter and one pixel of the right port stay
    struct Case {
        int X;
        int Width;
    };
    const int left = f.Splitter->x();
    // Each case first puts the left port back at the splitter's starting x, so the cases do not
    // build on each other.
    for (const Case& c : {Case{2, left + 2 - 2}, Case{-30, left - 30 - 2}, Case{-10000, 0}, Case{10000, limit}}) {
        f.LeftPort->resize(left, f.LeftPort->height());
        f.SplitterMouseUp(f.Splitter, Qt::LeftButton, {}, c.X, 3);
        EXPECT_EQ(f.LeftPort->width(), c.Width) << c.X;
        EXPECT_EQ(f.Splitter->x(), c.Width) << "the splitter follows the left port";
        EXPECT_EQ(f.RightPort->x(), c.Width + 5);
    }
}

// Shrinking to the minimum width leaves a view of narrow - 33 (the right panel's width). The left
// port is then cut to narrow - 39, the same limit the splitter keeps. Widening again does not give
// that width back.
TEST_F(FormAssembly, ShrinkingTheFormNarrowsTheLeftPortAndWideningDoesNot)
{
    TCubeForm& f = *Form;
    f.show();
    f.SplitterMouseUp(f.Splitter, Qt::LeftButton, {}, 10000, 0);  // left port as wide as allowed
    const int narrow = f.minimumWidth();
    ASSERT_LT(narrow, f.width());
    f.resize(narrow, f.height());
    EXPECT_EQ(f.D3dView->width(), narrow - 33);
    EXPECT_EQ(f.LeftPort->width(), narrow - 33 - 6);
    f.resize(600, f.height());
    EXPECT_EQ(f.LeftPort->width(), narrow - 33 - 6);
}

// Made as small as it goes, the form keeps every control whole: each lies inside its parent and
// the form, the status bar's panels inside the bar, "Start New Game" fits its panel in its font,
// and both views are still there.
TEST_F(FormAssembly, AtItsSmallestSizeEveryControlStaysWhole)
{
    TCubeForm& f = *Form;
    f.show();
    const QSize designed = f.size();
    EXPECT_LE(f.minimumWidth(), designed.width());
    EXPECT_LE(f.minimumHeight(), designed.height());
    f.resize(40, 40);
    EXPECT_EQ(f.size(), f.minimumSize()) << "the form is no smaller than its minimum";
    // Asking for 40×40 clamps the size to the minimum, which is wider than 40.
    ASSERT_GT(f.minimumWidth(), 40);
    for (QWidget* control : f.findChildren<QWidget*>()) {
        // Hidden controls and separate windows take no part in the layout checks.
        if (!control->isVisibleTo(&f) || control->isWindow()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->rect().isEmpty());
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()));
        EXPECT_TRUE(f.rect().contains(QRect(control->mapTo(&f, QPoint(0, 0)), control->size())));
    }
    f.StatBar->SetSimplePanel(false);  // the panels, as during play
    for (int i = 0; i < f.StatBar->PanelCount(); ++i) {
        EXPECT_TRUE(f.StatBar->rect().contains(f.StatBar->PanelRect(i))) << "status panel " << i;
        // Every panel keeps at least the width it was designed with.
        EXPECT_GE(f.StatBar->PanelRect(i).width(), f.StatBar->Panel(i).Width) << "status panel " << i;
    }
    const QFontMetrics big(f.paStartNew->font());
    EXPECT_LE(big.horizontalAdvance(f.paStartNew->Caption()), f.paStartNew->contentsRect().width() - 2);
    EXPECT_GE(f.RightPort->width(), 100) << "the right view";
    EXPECT_GE(f.LeftPort->width(), 100) << "the left view";
    // sb1 spans 208 to 232, so the bottom of the right panel's contents must be exactly 232.
    EXPECT_EQ(f.sb1->geometry().bottom(), f.paRight->contentsRect().bottom()) << "the last turn button just fits";
}

// The form clears Application->OnIdle when it is destroyed.
TEST_F(FormAssembly, DestroyingTheFormRemovesItsIdleHandler)
{
    ASSERT_TRUE(static_cast<bool>(Application->OnIdle));
    Form.reset();
    EXPECT_FALSE(static_cast<bool>(Application->OnIdle));
}

// The cube scene with one frame renamed everywhere, registered under a resource name of its own.
class SceneWithRenamedFrame {
public:
    // Copies the ZTARN_SCENE text (left empty if that resource is missing) and renames every
    // occurrence of the frame. It then registers the copy under resourceName. Each search resumes
    // after the inserted text, so the new name, which contains the old one, is not renamed again.
    // For "LeftCameraFrame" the search resumes 22 characters on.
    SceneWithRenamedFrame(const char* resourceName, const std::string& frame)
    {
        const auto scene = FindResource("ZTARN_SCENE", "X");
        if (scene) FText.assign(static_cast<const char*>(scene->Data), scene->Size);
        const std::string renamed = "Renamed" + frame;
        for (std::size_t at = FText.find(frame); at != std::string::npos; at = FText.find(frame, at + renamed.size()))
            FText.replace(at, frame.size(), renamed);
        FRegistration = std::make_unique<ResourceRegistration>(resourceName, "X", FText.data(), FText.size());
    }

private:
    // FText holds the bytes the registration points to. Members are destroyed in reverse order, so
    // the registration goes first.
    std::string FText;
    std::unique_ptr<ResourceRegistration> FRegistration;
};

// Each case makes one set-up call fail: the scene resource is missing, or one named frame is
// missing. The test expects one "HRESULT Failure" box with three lines, then a form with no cube,
// no seeding and no idle handler.
TEST(FormWithAFailedSetUpCall, ReportsItsLineAndComesUpWithoutAGame)
{
    struct Case {
        const char* Frame;     // renamed in the scene; null: no such resource at all
        const char* Resource;  // the resource the form loads
        int Line;
        const char* Call;
    };
    const Case cases[] = {
        {nullptr, "TEST_NO_SUCH_SCENE", 46, "LoadSceneID(D3dView->IScene, \"ZTARN_SCENE\")"},
        {"LeftCameraFrame", "TEST_NO_LEFT_CAMERA", 53,
         "IRM->GetNamedObject(\"LeftCameraFrame\", (LPDIRECT3DRMOBJECT*)&ILeftCamera)"},
        {"RightCameraFrame", "TEST_NO_RIGHT_CAMERA", 55,
         "IRM->GetNamedObject(\"RightCameraFrame\", (LPDIRECT3DRMOBJECT*)&IRightCamera)"},
        {"ZTarnCenter", "TEST_NO_CENTRE", 57,
         "IRM->GetNamedObject(\"ZTarnCenter\", (LPDIRECT3DRMOBJECT*)&ICubeCenter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Resource);
        std::unique_ptr<SceneWithRenamedFrame> scene;
        if (c.Frame) scene = std::make_unique<SceneWithRenamedFrame>(c.Resource, c.Frame);
        TMessageBoxScript boxes;
        // Answering IDNO to the abort question lets construction carry on.
        boxes.QueueAnswer(IDNO);  // go on
        // Clearing the idle handler first ensures the later check sees only what this form
        // installed.
        Application->OnIdle = {};
        TCubeForm form(nullptr, c.Resource);

        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Caption, "HRESULT Failure");
        // Module and line, the failure's name, the call, the question.
        const QStringList lines = boxes.Shown()[0].Text.split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("_ConsDes (%1): D3DRMERR_").arg(c.Line))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], c.Call);
        EXPECT_EQ(lines[2], "Do you want to abort execution?");
        // Only the missing-frame cases fix the error name as D3DRMERR_NOTFOUND. The scene-load
        // case checks just the prefix.
        if (c.Line >= 53) {
            EXPECT_EQ(lines[0], QStringLiteral("_ConsDes (%1): D3DRMERR_NOTFOUND").arg(c.Line));
        }
        EXPECT_EQ(form.ICubeCenter, nullptr);
        EXPECT_EQ(form.IHandleFrame, nullptr);
        // No new game and no idle handler: no seeding.
        EXPECT_FALSE(form.StatBar->SimplePanel());
        EXPECT_FALSE(static_cast<bool>(Application->OnIdle));
        // The turn buttons do nothing.
        int key = VK_SPACE;
        form.FormKeyDown(&form, key, {});
        form.sb1->click();
        int keypad = VK_NUMPAD5;
        form.FormKeyDown(&form, keypad, {});
        form.SeedStep();
        EXPECT_TRUE(form.Moves.empty());
        EXPECT_EQ(form.StepsDone, 0);
    }
}

// A zero-sized screen makes device creation fail. SetScreenSizeProvider returns the previous
// provider, which is put back once the form is built.
TEST(FormWithoutDevice, ReportsItAndComesUpWithoutAGame)
{
    // A screen of no size: the view can make no device for any driver.
    auto screen = SetScreenSizeProvider([] { return ScreenSize{0, 0}; });
    TMessageBoxScript boxes;  // every box answered by closing it: the program goes on
    Application->OnIdle = {};
    TCubeForm form(nullptr);
    SetScreenSizeProvider(std::move(screen));

    ASSERT_FALSE(boxes.Shown().empty());
    const QString last = boxes.Shown().back().Text;
    EXPECT_TRUE(last.startsWith("_ConsDes (37): ")) << last.toStdString();
    EXPECT_TRUE(last.contains("\nD3dView->CreateDevice(NULL)\n")) << last.toStdString();
    EXPECT_EQ(form.D3dView->IRMDevice, nullptr);
    EXPECT_EQ(form.ICubeCenter, nullptr);
    EXPECT_FALSE(static_cast<bool>(Application->OnIdle));
    int key = VK_SPACE;
    form.FormKeyDown(&form, key, {});
    form.sb7->click();
    EXPECT_TRUE(form.Moves.empty());
}

}  // namespace
