// Opening scene files: the camera fitted to them, files that cannot be read, stepping through
// a folder, cancelling a long load, and Save As read back.
#include "viewer_fixture.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/ui/application.h"
#include "platform/ui/status_bar.h"
#include "viewer/load_watch.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using rm::RefPtr;

// Calls visit for every vertex of every mesh below frame, in the scene's coordinates.
void ForEachVertex(IDirect3DRMFrame* frame, const std::function<void(const D3DVECTOR&)>& visit)
{
    // GetVisuals may leave the array empty, which the loop checks before each step.
    RefPtr<IDirect3DRMVisualArray> visuals;
    frame->GetVisuals(visuals.put());
    for (DWORD i = 0; visuals && i < visuals->GetSize(); ++i) {
        RefPtr<IDirect3DRMVisual> visual;
        RefPtr<IDirect3DRMMeshBuilder> builder;
        visuals->GetElement(i, visual.put());
        // Visuals that are not mesh builders are skipped.
        if (!visual
            || FAILED(
                visual->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(builder.put()))))
            continue;
        DWORD count = 0;
        // The first call, with no buffers, only reports the count; the second fills the vector of
        // that size.
        builder->GetVertices(&count, nullptr, nullptr, nullptr, nullptr, nullptr);
        std::vector<D3DVECTOR> vertices(count);
        builder->GetVertices(&count, vertices.data(), nullptr, nullptr, nullptr, nullptr);
        for (D3DVECTOR& local : vertices) {
            D3DVECTOR world;
            // The frame's Transform takes a point in its own coordinates into the scene's,
            // carrying every parent frame's matrix with it.
            frame->Transform(&world, &local);
            visit(world);
        }
    }
    RefPtr<IDirect3DRMFrameArray> children;
    frame->GetChildren(children.put());
    for (DWORD i = 0; children && i < children->GetSize(); ++i) {
        RefPtr<IDirect3DRMFrame> child;
        children->GetElement(i, child.put());
        // Depth first, so a mesh referenced by several frames is visited once for each of them.
        if (child) ForEachVertex(child.get(), visit);
    }
}

// Vertices of the scene shown that fall outside the viewport (or its depth range).
int VerticesOutside(TViewerForm& form)
{
    IDirect3DRMViewport* viewport = form.Port->IRMVport;
    // The viewport's rectangle in device pixels; right and bottom are one past the last pixel.
    const int left = static_cast<int>(viewport->GetX()), top = static_cast<int>(viewport->GetY());
    const int right = left + static_cast<int>(viewport->GetWidth()),
              bottom = top + static_cast<int>(viewport->GetHeight());
    int outside = 0, seen = 0;
    ForEachVertex(form.SceneRoot(), [&](const D3DVECTOR& world) {
        ++seen;
        D3DVECTOR point = world;
        D3DRMVECTOR4D screen;
        viewport->Transform(&screen, &point);
        // The homogeneous divide; w <= 0 means the point lies behind the camera.
        const float x = screen.x / screen.w, y = screen.y / screen.w, z = screen.z / screen.w;
        // A vertex counts as inside only in front of the camera, within the rectangle and with a
        // depth between front (0) and back (1).
        if (!(screen.w > 0 && x >= left && x < right && y >= top && y < bottom && z >= 0 && z <= 1))
            ++outside;
    });
    // Guards against an empty walk, which would report 0 outside without checking anything.
    EXPECT_GT(seen, 0);
    return outside;
}

// A scene whose frames move and turn its meshes far from the origin: the fit must follow them.
const char* const kMovedScene = R"(xof 0302txt 0064
Frame Far {
  FrameTransformMatrix { 0,0,-2,0, 0,1,0,0, 2,0,0,0, 40,-7,300,1;; }
  Mesh Box {
    8; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;5;, 1;0;5;, 1;1;5;, 0;1;5;;
    6; 4;0,1,2,3;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,2,6,7;, 4;0,3,7,4;, 4;1,2,6,5;;
  }
  Frame Arm {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,30,0,1;; }
    {Box}
  }
}
)";

} // namespace

TEST_F(ViewerTest, OpeningFitsTheCameraSoEveryVertexIsInTheViewport)
{
    // The scene has frames Far and Arm, and one mesh Box that Arm references a second time; the
    // counts take Box once, 8 vertices and 6 faces, even though the vertex walk visits it in both
    // frames.
    ASSERT_TRUE(Form->OpenFile(Write("moved.x", kMovedScene)));
    EXPECT_EQ(Form->Stats().Frames, 2);
    EXPECT_EQ(Form->Stats().Meshes, 1);
    EXPECT_EQ(Form->Stats().Vertices, 8);
    EXPECT_EQ(Form->Stats().Faces, 6);
    // Every one of the 16 vertices the walk visits, Box in Far and again in Arm, must be inside
    // the fitted view.
    EXPECT_EQ(VerticesOutside(*Form), 0);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("moved.x"));
    EXPECT_TRUE(Status().contains(QStringLiteral("2 frames, 1 mesh, 8 vertices, 6 faces | loaded in ")))
        << Status().toStdString();
    // Measured with the status bar's own font against the first panel's text rectangle.
    EXPECT_LE(
        Form->StatBar->fontMetrics().horizontalAdvance(Status()), Form->StatBar->PanelTextRect(0).width())
        << "the status fits the bar in the font it is drawn in";
}

TEST_F(ViewerTest, EverySharedSceneOpensFittedIntoTheViewport)
{
    const QString shared = SharedScenes();
    // Without the shared folder there is nothing to open; the test is skipped, not failed.
    if (shared.isEmpty()) GTEST_SKIP() << "no shared scene files at " ZTARN_SHARED_DIR "/xfiles";
    // Only files ending in .x, taken in name order so a failure names the same file each run.
    const QStringList names = QDir(shared).entryList({ QStringLiteral("*.x") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Form->OpenFile(QDir(shared).filePath(name)));
        EXPECT_EQ(VerticesOutside(*Form), 0);
    }
    // No file in the whole folder may bring up a message box.
    EXPECT_TRUE(Boxes.Shown().empty());
}

// One file that cannot be opened, and the tail of the reason the message must show.
struct BadFileCase {
    const char* Name;
    const char* Text; // null: the file is not there
    const char* Expected; // what the message box says why
};

TEST_F(ViewerTest, AFileThatCannotBeReadKeepsTheSceneBeforeAndSaysWhy)
{
    // Each reason is matched as the end of the message, after the file's name and "cannot be
    // opened".
    const BadFileCase cases[] = {
        { "broken.x", "xof 0302txt 0064\nMesh Broken {\n 3;\n 0;0;0;,\n 1;x;0;,\n 0;1;0;;\n}\n",
            "line 5: number expected" },
        { "picture.x", "\x89PNG not a scene at all", "line 1: not an X-format file" },
        { "binary.x", "xof 0303bin 0032\x04", "byte 16: truncated token" },
        { "unclosed.x", "xof 0302txt 0064\nFrame Open {\n  Frame Inner {\n  }\n",
            "line 5: '}' missing at the end of the text" },
        { "gone.x", nullptr, "No such file or directory" },
        { "folder.x", nullptr, "it is a folder" },
    };
    const QString good = Write("plate.x", kPlateScene);
    // folder.x is made a directory, and gone.x is never written, giving the two cases without
    // text.
    QDir(Dir.path()).mkpath(QStringLiteral("folder.x"));
    ASSERT_TRUE(Form->OpenFile(good));
    // The root frame's pointer is kept, so each failure can be shown to leave the very same scene.
    IDirect3DRMFrame* root = Form->SceneRoot();
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case with no text is not written, so its path names the folder or nothing at all.
        const QString path = c.Text ? Write(c.Name, c.Text) : QDir(Dir.path()).filePath(c.Name);
        // The count before is kept so each failed open must show exactly one new box.
        const std::size_t before = Boxes.Shown().size();
        EXPECT_FALSE(Form->OpenFile(path));
        EXPECT_EQ(Form->SceneRoot(), root);
        EXPECT_EQ(Form->FileName(), good);
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("plate.x"));
        EXPECT_EQ(Form->Stats().Faces, 2);
        ASSERT_EQ(Boxes.Shown().size(), before + 1);
        const QString text = Boxes.Shown().back().Text;
        // The message starts with the file's name alone, not its whole path.
        EXPECT_TRUE(text.startsWith(QStringLiteral("%1 cannot be opened:\n").arg(c.Name)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.Expected))) << text.toStdString();
    }
}

TEST_F(ViewerTest, RightAndLeftStepThroughTheFolderByNameAndPastAFileThatFails)
{
    // Names differ in case, and one extension is upper case; the test expects the order A.x, a2.x,
    // b.x, b2.x, c.X and expects notes.txt to be left out.
    for (const char* name : { "b.x", "A.x", "c.X", "a2.x" })
        Write(name, kPlateScene);
    Write("b2.x", "xof 0302txt 0064\nFrame {"); // cannot be read: stepped over on the next key
    Write("notes.txt", "not a scene");
    ASSERT_TRUE(Form->OpenFile(QDir(Dir.path()).filePath("b.x")));

    const auto shown = [&] { return QFileInfo(Form->FileName()).fileName().toStdString(); };
    // First Right: b2.x fails with box 1 and b.x stays shown.
    Press(Qt::Key_Right); // b2.x fails: b.x stays shown
    EXPECT_EQ(shown(), "b.x");
    EXPECT_EQ(Boxes.Shown().size(), 1u);
    // Second Right steps past b2.x to c.X.
    Press(Qt::Key_Right);
    EXPECT_EQ(shown(), "c.X");
    Press(Qt::Key_Right); // the last one: nothing after it
    EXPECT_EQ(shown(), "c.X");
    // At the end the status bar says so, and no box is shown.
    EXPECT_TRUE(Status().startsWith(QStringLiteral("No scene file after"))) << Status().toStdString();
    // From c.X, Left tries b2.x, which fails with box 2; the next Left steps past it to b.x.
    Press(Qt::Key_Left); // b2.x again
    Press(Qt::Key_Left);
    EXPECT_EQ(shown(), "b.x");
    Press(Qt::Key_Left);
    EXPECT_EQ(shown(), "a2.x");
    Press(Qt::Key_Left);
    EXPECT_EQ(shown(), "A.x");
    Press(Qt::Key_Left);
    // Before A.x there is nothing, so A.x stays shown.
    EXPECT_EQ(shown(), "A.x");
    // Exactly one box each time b2.x was tried.
    EXPECT_EQ(Boxes.Shown().size(), 2u);
}

// A mesh with enough numbers that the loader asks its watcher several times.
QByteArray LargeScene()
{
    // 20000 vertices on a grid 100 wide: vertex i is at (i % 100, i / 100, 0).
    QByteArray text = "xof 0302txt 0064\nMesh Large {\n20000;\n";
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i % 100) + ";" + QByteArray::number(i / 100) + ";0;"
            + (i + 1 < 20000 ? ",\n" : ";\n");
    // 19800 triangles follow; each corner list ends with ";," except the last, which closes the
    // list with ";;".
    text += "19800;\n";
    for (int i = 0; i < 19800; ++i) {
        // Rows i = 2k and 2k + 1 both give v = k, so each triangle (v, v + 1, v + 100) comes
        // twice; the last, i = 19799, uses 9899, 9900 and 9999, within the 20000 vertices.
        const int v = i / 2;
        text += "3;" + QByteArray::number(v) + "," + QByteArray::number(v + 1) + ","
            + QByteArray::number(v + 100) + (i + 1 < 19800 ? ";,\n" : ";;\n");
    }
    return text + "}\n";
}

TEST_F(ViewerTest, ALongLoadShowsItsProgressAndKeepsTheWindowAlive)
{
    const QString large = Write("large.x", LargeScene());
    // A zero delay shows the bar as soon as the load starts.
    Form->ProgressDelayMs = 0;
    bool painted = false; // an event queued before the load runs during it
    // The single shot is queued before the load; it can only run if the load processes events, and
    // it records whether the form was still loading then.
    QTimer::singleShot(0, Form.get(), [&] { painted = Form->Loading(); });
    std::vector<int> atPhase; // the bar's value as each phase begins
    // The bar's value when each phase starts; four phases must give four strictly rising values.
    Form->OnLoadPhase = [&](TLoadPhase) { atPhase.push_back(Form->LoadBar->value()); };
    ASSERT_TRUE(Form->OpenFile(large));
    EXPECT_TRUE(painted);
    ASSERT_EQ(atPhase.size(), 4u) << "parse, records, measure, first draw";
    for (std::size_t i = 1; i < atPhase.size(); ++i)
        EXPECT_GT(atPhase[i], atPhase[i - 1]) << "the bar moves on in phase " << i;
    EXPECT_EQ(Form->LoadBar->value(), Form->LoadBar->maximum()) << "it ends full";
    // The bar is hidden again once the load is over.
    EXPECT_FALSE(Form->LoadBar->isVisible());
    EXPECT_EQ(Form->Stats().Faces, 19800);
}

TEST_F(ViewerTest, EscCancelsALoadInEachPhaseAndKeepsNothingOfIt)
{
    const QString plate = Write("plate.x", kPlateScene);
    const QString large = Write("large.x", LargeScene());
    // The same cancel is tried once in each of the four phases.
    for (TLoadPhase phase : { TLoadPhase::Parse, TLoadPhase::Records, TLoadPhase::Measure, TLoadPhase::FirstDraw }) {
        SCOPED_TRACE(static_cast<int>(phase));
        // Cleared first, so opening the plate posts no Esc.
        Form->OnLoadPhase = {};
        ASSERT_TRUE(Form->OpenFile(plate));
        IDirect3DRMFrame* root = Form->SceneRoot();
        // copy() makes a separate image, so drawing during the load cannot change what it is
        // compared with.
        const QImage picture = Form->D3dView->Picture().copy();
        D3DVECTOR before, after;
        Form->Port->GetCamera()->GetPosition(Form->D3dView->IScene, &before);
        // The viewport's front and back distances, which the large scene's fit would change.
        const D3DVALUE front = Form->Port->IRMVport->GetFront(), back = Form->Port->IRMVport->GetBack();
        // Esc arrives while the phase runs: the loader's next report, or the next phase's start.
        Form->OnLoadPhase = [&](TLoadPhase now) {
            // The Esc is posted when the chosen phase begins and is handled the next time the load
            // processes events.
            if (now == phase)
                QCoreApplication::postEvent(Form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        };
        EXPECT_FALSE(Form->OpenFile(large));
        EXPECT_EQ(Form->SceneRoot(), root);
        EXPECT_EQ(Form->FileName(), plate);
        EXPECT_EQ(Form->Stats().Faces, 2);
        EXPECT_EQ(Status(), QStringLiteral("Opening large.x cancelled"));
        EXPECT_TRUE(Boxes.Shown().empty());
        Form->Port->GetCamera()->GetPosition(Form->D3dView->IScene, &after);
        // Camera z and the depth range must be those of the plate again, not the large scene's
        // fit.
        EXPECT_NEAR(after.z, before.z, 1e-5f);
        EXPECT_EQ(Form->Port->IRMVport->GetFront(), front);
        EXPECT_EQ(Form->Port->IRMVport->GetBack(), back);
        // The picture must be the plate's again, pixel for pixel.
        EXPECT_TRUE(Form->D3dView->Picture() == picture) << "the picture before is shown again";
    }
}

TEST_F(ViewerTest, EscOrClosingTheWindowCancelsALoadAndKeepsTheSceneBefore)
{
    const QString plate = Write("plate.x", kPlateScene);
    const QString large = Write("large.x", LargeScene());
    for (bool closing : { false, true }) {
        SCOPED_TRACE(closing ? "close" : "Esc");
        // Each round starts with the form shown, whatever the round before did to it.
        Form->show();
        ASSERT_TRUE(Form->OpenFile(plate));
        IDirect3DRMFrame* root = Form->SceneRoot();
        if (closing)
            QTimer::singleShot(0, Form.get(), [&] { Form->close(); });
        else
            QCoreApplication::postEvent(
                Form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        EXPECT_FALSE(Form->OpenFile(large));
        EXPECT_EQ(Form->SceneRoot(), root);
        EXPECT_EQ(Form->FileName(), plate);
        EXPECT_TRUE(Boxes.Shown().empty()) << "a cancelled load is no error";
        EXPECT_FALSE(Form->Loading());
        // Closing hides the window as well as cancelling; Esc leaves it shown.
        EXPECT_EQ(Form->isVisible(), !closing);
        if (!closing) {
            // The status is checked after Esc only.
            EXPECT_EQ(Status(), QStringLiteral("Opening large.x cancelled"));
        }
    }
}

TEST_F(ViewerTest, SaveAsWritesAFileThatReadsBackWithTheSameCounts)
{
    const QString shared = SharedScenes();
    const QString source
        = shared.isEmpty() ? Write("moved.x", kMovedScene) : QDir(shared).filePath("blitz_biplane.x");
    ASSERT_TRUE(Form->OpenFile(source));
    const TSceneStats before = Form->Stats();

    const QString copy = QDir(Dir.path()).filePath("copy.x");
    // ChooseSaveFile replaces the file dialog; the suggestion must be the file shown.
    Form->ChooseSaveFile = [&](QWidget*, const QString& suggested) {
        EXPECT_EQ(suggested, Form->FileName());
        return copy;
    };
    // Ctrl+Shift+S is Save As.
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(Boxes.Shown().empty());
    ASSERT_TRUE(Form->OpenFile(copy));
    EXPECT_EQ(Form->Stats().Frames, before.Frames);
    EXPECT_EQ(Form->Stats().Meshes, before.Meshes);
    EXPECT_EQ(Form->Stats().Vertices, before.Vertices);
    EXPECT_EQ(Form->Stats().Faces, before.Faces);
}

// Each encoding Save As offers reads back with the same counts, and the status bar names it.
TEST_F(ViewerTest, SaveAsWritesEveryEncodingAndTheStatusBarNamesIt)
{
    ASSERT_TRUE(Form->OpenFile(Write("moved.x", kMovedScene)));
    // A text file reports its encoding at the end of the status.
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" | text"))) << Status().toStdString();
    const TSceneStats before = Form->Stats();
    const std::pair<rm::XFileEncoding, QString> encodings[] = {
        { rm::XFileEncoding::Binary, QStringLiteral("binary") },
        { rm::XFileEncoding::CompressedText, QStringLiteral("compressed text") },
    };
    for (const auto& [encoding, name] : encodings) {
        SCOPED_TRACE(name.toStdString());
        // The encoding's number goes into the name, so each encoding writes a file of its own.
        const QString copy = QDir(Dir.path()).filePath(QStringLiteral("copy_%1.x").arg(static_cast<int>(encoding)));
        Form->SaveEncoding = encoding;
        Form->ChooseSaveFile = [&](QWidget*, const QString&) { return copy; };
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // After saving, the status names the file without its folder and the encoding in brackets.
        EXPECT_EQ(Status(), QStringLiteral("Saved as %1 (%2)").arg(QFileInfo(copy).fileName(), name));
        ASSERT_TRUE(Form->OpenFile(copy));
        EXPECT_TRUE(Status().endsWith(QStringLiteral(" | ") + name)) << Status().toStdString();
        EXPECT_EQ(Form->Stats().Frames, before.Frames);
        EXPECT_EQ(Form->Stats().Vertices, before.Vertices);
        EXPECT_EQ(Form->Stats().Faces, before.Faces);
    }
}

TEST_F(ViewerTest, SaveAsAsksBeforeItReplacesAFile)
{
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    const QString existing = Write("existing.x", "keep me");
    // The queued No answers the question about replacing the file, so the old contents must stay.
    Boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(Form->SaveAs(existing));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    kept.close();
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, QStringLiteral("existing.x already exists.\nReplace it?"));

    // With Yes the file is replaced, and it reads back as the plate with its 2 faces.
    Boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(Form->SaveAs(existing));
    ASSERT_TRUE(Form->OpenFile(existing));
    EXPECT_EQ(Form->Stats().Faces, 2);
}

TEST_F(ViewerTest, SaveAsWhereNoFileCanBeWrittenSaysWhyAndKeepsTheScene)
{
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    // Maps is made a folder, so saving onto that name must fail.
    QDir(Dir.path()).mkpath(QStringLiteral("Maps"));
    struct Case {
        const char* Path;
        QString Reason;
    } cases[] = {
        { "no/such/folder/copy.x", QString::fromLocal8Bit(std::strerror(ENOENT)) },
        { "Maps", QStringLiteral("it is a folder") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const std::size_t before = Boxes.Shown().size();
        EXPECT_FALSE(Form->SaveAs(QDir(Dir.path()).filePath(QString::fromUtf8(c.Path))));
        ASSERT_EQ(Boxes.Shown().size(), before + 1);
        EXPECT_EQ(Boxes.Shown().back().Text,
            QStringLiteral("%1 could not be written:\n%2").arg(QFileInfo(c.Path).fileName(), c.Reason));
        EXPECT_EQ(Form->Stats().Faces, 2);
    }
    // The failed save must leave the folder in place.
    EXPECT_TRUE(QFileInfo(QDir(Dir.path()).filePath("Maps")).isDir());
}

TEST_F(ViewerTest, AFileDroppedOnTheWindowOpens)
{
    const QString path = Write("dropped.x", kPlateScene);
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &enter);
    // A local file's URL must be accepted on entry.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &drop);
    EXPECT_EQ(Form->FileName(), path);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("dropped.x"));

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Set to false before sending, so it can only be true if the form accepts it.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(Form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ViewerTest, EveryControlHasAnAccessibleName)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { Form->D3dView, Form->Port, Form->StatBar, Form->LoadBar }) {
        // Each of the four controls must have an accessible interface with a non-empty name.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr) << control->objectName().toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
    }
}
