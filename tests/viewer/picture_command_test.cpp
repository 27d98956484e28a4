// Pictures without a window: ztarn-view --render and --thumbnail run as programs, without a
// display, as scripts and file managers run them; what they write against what the viewer's
// window shows; their exit paths and bounds; and a run inside a sandbox that shows the program
// nothing but its input, its output folder and the system's read-only files.
#include "viewer_fixture.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "viewer/animation_player.h"
#include "viewer/open_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <vector>

namespace {

struct TRun {
    int Status = -1;
    QString Out, Err;
};

// Runs the viewer with the arguments and no display, the environment changed by extra.
TRun RunViewer(const QStringList& arguments, const QStringList& extra = {}, const QString& program = ZTARN_VIEW_PROGRAM)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" }) environment.remove(name);
    for (const QString& setting : extra)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    TRun run;
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The view's picture where the viewport control lies, as the window shows it.
QImage WindowPicture(TViewerForm& form)
{
    return form.D3dView->Picture().copy(form.Port->DeviceBounds()).convertToFormat(QImage::Format_RGB32);
}

// Names the files in a folder, hidden ones too.
QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A square grid of quads, side x side of them, big enough that reading it takes a while.
QByteArray LargeGridScene(int side)
{
    QByteArray text = "xof 0302txt 0064\nMesh Grid {\n";
    const int corners = (side + 1) * (side + 1);
    text += QByteArray::number(corners) + ";\n";
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            text += QByteArray::number(x) + ";" + QByteArray::number(y) + ";0;" + (x == side && y == side ? ";\n" : ",\n");
    text += QByteArray::number(side * side) + ";\n";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int a = y * (side + 1) + x;
            text += "4;" + QByteArray::number(a) + "," + QByteArray::number(a + 1) + "," + QByteArray::number(a + side + 2)
                + "," + QByteArray::number(a + side + 1) + (x == side - 1 && y == side - 1 ? ";;\n" : ";,\n");
        }
    text += "}\n";
    return text;
}

} // namespace

using PictureCommandTest = ViewerTest;

TEST_F(PictureCommandTest, RenderDrawsWhatTheWindowShowsOnOpening)
{
    struct Case {
        QString Path;
        int View;
    };
    std::vector<Case> cases { { Write(QStringLiteral("plate.x"), kPlateScene), 8 },
        { Write(QStringLiteral("plate.x"), kPlateScene), 4 } }; // from behind
    const QString shared = SharedScenes();
    if (shared.isEmpty())
        std::fprintf(stderr, "the shared scene files (%s) are missing: textured scenes not compared\n", ZTARN_SHARED_DIR);
    else
        cases.push_back({ shared + QStringLiteral("/blitz_crate.x"), 5 }); // textured
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString() + " view " + std::to_string(c.View));
        ASSERT_TRUE(Form->OpenFile(c.Path));
        Press(Qt::Key_0 + c.View);
        const QImage shown = WindowPicture(*Form);
        const QString out = QDir(Dir.path()).filePath(QStringLiteral("picture.png"));
        const TRun run = RunViewer({ QStringLiteral("--render"), out, QStringLiteral("--size"),
            QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height()), QStringLiteral("--view"),
            QString::number(c.View), c.Path });
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        const QImage written = QImage(out).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(written.size(), shown.size());
        EXPECT_TRUE(written == shown) << "the picture differs from the window";
        // Not a blank picture that happens to match: the scene is in it.
        EXPECT_NE(written.pixel(written.width() / 2, written.height() / 2), written.pixel(0, 0));
    }
}

TEST_F(PictureCommandTest, ExitPaths)
{
    const QString plate = Write(QStringLiteral("plate.x"), kPlateScene);
    const QString broken = Write(QStringLiteral("broken.x"), "xof 0302txt 0064\nMesh M { 3; 1;2;\n");
    const QString out = QDir(Dir.path()).filePath(QStringLiteral("out.png"));
    const QString missing = QDir(Dir.path()).filePath(QStringLiteral("missing.x"));

    // Success: the picture at the size asked for; --time on a still scene says it does nothing.
    TRun run = RunViewer({ QStringLiteral("--render"), out, QStringLiteral("--size=120x90"), plate });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(QImage(out).size(), QSize(120, 90));
    run = RunViewer({ QStringLiteral("--time"), QStringLiteral("1.5"), QStringLiteral("--render"), out, plate });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("--time has no effect"))) << run.Err.toStdString();
    ASSERT_TRUE(QFile::remove(out));

    // A file that cannot be read: the message the window's box shows, on standard error.
    for (const QString& path : { broken, missing }) {
        Boxes.QueueAnswer(IDOK);
        EXPECT_FALSE(Form->OpenFile(path));
        ASSERT_FALSE(Boxes.Shown().empty());
        run = RunViewer({ QStringLiteral("--render"), out, path });
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, QStringLiteral("ztarn-view: %1\n").arg(Boxes.Shown().back().Text));
        EXPECT_FALSE(QFile::exists(out));
    }
    // An output that cannot be written: its reason, and nothing left behind.
    run = RunViewer({ QStringLiteral("--render"), Dir.path() + QStringLiteral("/no/such/folder/out.png"), plate });
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("out.png cannot be written:\nNo such file or directory")))
        << run.Err.toStdString();

    // Wrong arguments: status 2 and the usage, nothing written.
    const std::vector<QStringList> wrong {
        { QStringLiteral("--render"), out },
        { QStringLiteral("--render") },
        { QStringLiteral("--render"), out, plate, plate },
        { QStringLiteral("--render"), out, QStringLiteral("--size"), QStringLiteral("0x5"), plate },
        { QStringLiteral("--render"), out, QStringLiteral("--size"), QStringLiteral("99999x5"), plate },
        { QStringLiteral("--render"), out, QStringLiteral("--view"), QStringLiteral("9"), plate },
        { QStringLiteral("--render"), out, QStringLiteral("--time"), QStringLiteral("-1"), plate },
        { QStringLiteral("--render"), out, QStringLiteral("--colour"), plate },
        { QStringLiteral("--size"), QStringLiteral("64x64"), plate },
        { QStringLiteral("--render"), out, QStringLiteral("--thumbnail"), QStringLiteral("64"), plate, out },
        { QStringLiteral("--thumbnail"), QStringLiteral("64"), plate },
        { QStringLiteral("--thumbnail"), QStringLiteral("64x32"), plate, out },
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        run = RunViewer(arguments);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("ztarn-view: "))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("\nUsage: ztarn-view"))) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    EXPECT_EQ(FolderEntries(Dir.path()).size(), 2) << FolderEntries(Dir.path()).join(' ').toStdString();

    // --help and --version answer on standard output, without a display, whatever else is given.
    run = RunViewer({ plate, QStringLiteral("--help") });
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("Usage: ztarn-view"))) << run.Out.toStdString();
    run = RunViewer({ QStringLiteral("--version") });
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("ztarn-view (Z-Tarn) "))) << run.Out.toStdString();
    // The window without a display still says how to get one.
    run = RunViewer({ plate });
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("no display found"))) << run.Err.toStdString();
}

// A picture written through a symbolic link lands in the file the link leads to, which keeps
// its mode; the link stays a link and nothing else is left in either folder.
TEST_F(PictureCommandTest, RenderThroughASymbolicLinkWritesTheFileItLeadsTo)
{
    const QString plate = Write(QStringLiteral("plate.x"), kPlateScene);
    QDir(Dir.path()).mkdir(QStringLiteral("pictures"));
    const QString target = QDir(Dir.path()).filePath(QStringLiteral("pictures/plate.png"));
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    ASSERT_TRUE(existing.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = QDir(Dir.path()).filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(target, link));
    const TRun run = RunViewer({ QStringLiteral("--render"), link, QStringLiteral("--size"), QStringLiteral("32"), plate });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QImage(target).size(), QSize(32, 32));
    // Owner, group and others (the "user" flags repeat the owner's for the process).
    constexpr QFileDevice::Permissions kModeBits(0x7077);
    EXPECT_EQ(QFile::permissions(target) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(FolderEntries(QDir(Dir.path()).filePath(QStringLiteral("pictures"))), QStringList { QStringLiteral("plate.png") });
}

TEST_F(PictureCommandTest, ThumbnailIsSquareAndTransparentAroundTheModel)
{
    const QString plate = Write(QStringLiteral("plate.x"), kPlateScene);
    const QString out = QDir(Dir.path()).filePath(QStringLiteral("thumb.png"));
    for (const int side : { 96, 33 }) {
        const TRun run = RunViewer({ QStringLiteral("--thumbnail"), QString::number(side), plate, out });
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QImage thumbnail(out);
        EXPECT_EQ(thumbnail.size(), QSize(side, side));
        ASSERT_TRUE(thumbnail.hasAlphaChannel());
        for (const QPoint corner : { QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1) })
            EXPECT_EQ(qAlpha(thumbnail.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // The plate covers the middle: opaque there, red below its diagonal and blue above.
        const QRgb below = thumbnail.pixel(side / 2 + side / 8, side / 2 + side / 8);
        const QRgb above = thumbnail.pixel(side / 2 - side / 8, side / 2 - side / 8);
        EXPECT_EQ(qAlpha(below), 255);
        EXPECT_EQ(qAlpha(above), 255);
        EXPECT_TRUE(qRed(below) > qBlue(below) && qBlue(above) > qRed(above))
            << std::hex << below << " " << above;
    }
}

TEST_F(PictureCommandTest, ThumbnailPastItsTimeLimitWritesNothing)
{
    const QString grid = Write(QStringLiteral("grid.x"), LargeGridScene(300));
    const QString out = QDir(Dir.path()).filePath(QStringLiteral("thumb.png"));
    const TRun run = RunViewer({ QStringLiteral("--thumbnail"), QStringLiteral("128"), grid, out },
        { QStringLiteral("ZTARN_VIEW_THUMBNAIL_MS=20") });
    EXPECT_EQ(run.Status, 3) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("time limit"))) << run.Err.toStdString();
    EXPECT_EQ(FolderEntries(Dir.path()), QStringList { QStringLiteral("grid.x") });
}

TEST_F(PictureCommandTest, ThumbnailInASandboxWithoutHomeDisplayOrNetwork)
{
    const QString bwrap = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    if (bwrap.isEmpty()) GTEST_SKIP() << "bwrap (Debian bubblewrap) is not installed";
    // The system's read-only files: /usr, and the links to it that the dynamic loader needs.
    QStringList system { QStringLiteral("--ro-bind"), QStringLiteral("/usr"), QStringLiteral("/usr") };
    for (const char* link : { "lib", "lib64", "lib32", "libx32", "bin", "sbin" })
        if (QFileInfo(QStringLiteral("/%1").arg(link)).isSymLink())
            system += { QStringLiteral("--symlink"), QFileInfo(QStringLiteral("/%1").arg(link)).symLinkTarget(),
                QStringLiteral("/%1").arg(link) };
    QProcess probe;
    probe.start(bwrap, system + QStringList { QStringLiteral("--unshare-all"), QStringLiteral("/usr/bin/true") });
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        GTEST_SKIP() << "bwrap cannot make a sandbox here: " << probe.readAllStandardError().toStdString();

    // The input in a folder of its own; the output folder empty; a home folder that must stay empty.
    const QString input = QDir(Dir.path()).filePath(QStringLiteral("in"));
    const QString output = QDir(Dir.path()).filePath(QStringLiteral("out"));
    const QString home = QDir(Dir.path()).filePath(QStringLiteral("home"));
    for (const QString& folder : { input, output, home }) ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(Write(QStringLiteral("plate.x"), kPlateScene), input + QStringLiteral("/plate.x")));
    const QString program = QFileInfo(QStringLiteral(ZTARN_VIEW_PROGRAM)).absoluteFilePath();
    QStringList arguments = system;
    arguments += { QStringLiteral("--ro-bind"), program, program, QStringLiteral("--ro-bind"), input, input,
        QStringLiteral("--bind"), output, output, QStringLiteral("--bind"), home, home, QStringLiteral("--proc"),
        QStringLiteral("/proc"), QStringLiteral("--dev"), QStringLiteral("/dev"), QStringLiteral("--unshare-all"),
        QStringLiteral("--die-with-parent"), QStringLiteral("--clearenv"), QStringLiteral("--setenv"),
        QStringLiteral("HOME"), home, QStringLiteral("--setenv"), QStringLiteral("PATH"), QStringLiteral("/usr/bin") };
    // Sanitized builds find their options in the environment: passed on.
    for (const char* name : { "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS" })
        if (qEnvironmentVariableIsSet(name))
            arguments += { QStringLiteral("--setenv"), QString::fromLatin1(name), qEnvironmentVariable(name) };
    arguments += { program, QStringLiteral("--thumbnail"), QStringLiteral("64"), input + QStringLiteral("/plate.x"),
        output + QStringLiteral("/plate.png") };
    const TRun run = RunViewer(arguments, {}, bwrap);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(QImage(output + QStringLiteral("/plate.png")).size(), QSize(64, 64));
    EXPECT_EQ(FolderEntries(output), QStringList { QStringLiteral("plate.png") });
    EXPECT_TRUE(FolderEntries(home).isEmpty()) << FolderEntries(home).join(' ').toStdString();
}

TEST_F(PictureCommandTest, TimePosesAnAnimatedSceneAsTheWindowsPlayerShowsIt)
{
    const QString shared = SharedScenes();
    if (shared.isEmpty()) GTEST_SKIP() << "the shared scene files (" ZTARN_SHARED_DIR ") are missing";
    const QString pistol = shared + QStringLiteral("/blitz_pistol.x"); // animated
    ASSERT_TRUE(Form->OpenFile(pistol));
    const QImage rest = WindowPicture(*Form);
    Form->Player->ShowTime(0.3);
    const QImage shown = WindowPicture(*Form);
    ASSERT_FALSE(shown == rest) << "the pose at 0.3 s looks like the rest pose";
    const QString out = QDir(Dir.path()).filePath(QStringLiteral("posed.png"));
    const TRun run = RunViewer({ QStringLiteral("--render"), out, QStringLiteral("--size"),
        QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height()), QStringLiteral("--time=0.3"), pistol });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_TRUE(QImage(out).convertToFormat(QImage::Format_RGB32) == shown) << "the picture differs from the window";
}
