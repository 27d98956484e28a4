// The viewer as its command line starts it.
#include "viewer/viewer_startup.h"

#include "platform/ui/application.h"
#include "viewer/viewer_form.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

// Runs the viewer as `ztarn-view file` would, until its window closes.
int RunViewerOn(const QString& file)
{
    QByteArray path = QFile::encodeName(file);
    char name[] = "ztarn-view";
    int argc = 2;
    char* argv[] = {name, path.data(), nullptr};
    return RunViewer(argc, argv);
}

// Qt's file dialog keeps its own settings (QtProject.conf, written under QtProject.conf.lock) in
// a folder of the test's own while it lives.
class DialogSettingsIn {
public:
    explicit DialogSettingsIn(const QString& folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }
    ~DialogSettingsIn()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

// Under a file-size limit of 0 (ulimit -f 0), Ctrl+Shift+S and a name chosen in the file dialog:
// neither the dialog's settings nor the scene can be written. The viewer says why and goes on,
// and leaves nothing behind: no half-written file, and no lock file that would hold up the
// dialog of a later run until it counts as stale.
TEST(ViewerStartUp, SavingThroughTheDialogBeyondTheFileSizeLimitIsReportedAndLeavesNothingBehind)
{
    TMessageBoxScript boxes;
    QTemporaryDir scenes, settings;
    ASSERT_TRUE(scenes.isValid() && settings.isValid());
    DialogSettingsIn dialogSettings(settings.path());
    const QString scene = scenes.filePath(QStringLiteral("plate.x")), target = scenes.filePath(QStringLiteral("copy.x"));
    {
        QFile file(scene);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPlateScene);
    }
    std::signal(SIGXFSZ, SIG_DFL); // as a program starts: a write beyond the limit would end it

    // Chooses the target in the file dialog once it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            answer.stop();
            dialog->selectFile(target);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept(), as Return does
        }
    });
    bool tried = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (tried || !ViewerForm || !ViewerForm->isVisible() || ViewerForm->Loading() || !ViewerForm->SceneRoot()) return;
        tried = true;
        poll.stop();
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit none = old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        answer.start(5);
        ViewerForm->SaveAsDialog();
        setrlimit(RLIMIT_FSIZE, &old);
        ViewerForm->Close();
    });
    poll.start(5);
    EXPECT_EQ(RunViewerOn(scene), 0);
    EXPECT_TRUE(tried);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The reason in the system's words, which follow the locale.
    EXPECT_EQ(boxes.Shown()[0].Text,
              QStringLiteral("copy.x could not be written:\n") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(QDir(scenes.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {QStringLiteral("plate.x")});
    const QStringList left = QDir(settings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_FALSE(left.contains(QStringLiteral("QtProject.conf.lock"))) << left.join(' ').toStdString();
}

} // namespace
