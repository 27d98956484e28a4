/*
 * Tests of the game's start-up path, which run RunApplication with a one-argument command line
 * until the main form closes. Checks are injected through a 5 ms polling timer that waits for the
 * main form to be shown, then inspects the forms, acts on them and closes the main form so the
 * message loop returns. Other tests cover a settings save under a zero file-size limit, the
 * exception guard's filtering, and display detection from environment variables. Each test reads
 * the message boxes raised during it through TMessageBoxScript.
 */
#include "app/startup.h"

#include "app/cube_form.h"
#include "app/splash_form.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/message_box.h"
#include "platform/ui/speed_button.h"
#include "setup/setup_form.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace {

// Runs the game as its command line would, until its main form closes.
int RunGame()
{
    // argc counts only the program name, and argv ends with a null entry as a C main's does.
    int argc = 1;
    char name[] = "ztarn";
    char* argv[] = {name, nullptr};
    return RunApplication(argc, argv);
}

TEST(StartUp, BuildsFormsHidesSplashRunsUntilMainFormCloses)
{
    TMessageBoxScript boxes;
    // The flag stops the lambda from acting twice, and once the loop has returned it proves that
    // the checks ran at all.
    bool checked = false;
    bool aboutShown = false;
    // Start-up paints the splash by handling pending events, so wait for the message loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer starts before RunGame builds the forms, so it keeps returning until a main
        // form exists and is visible.
        if (!Application->MainForm() || !Application->MainForm()->isVisible() || checked) return;
        poll.stop();
        checked = true;
        EXPECT_EQ(Application->Title(), "Z-Tarn");
        ASSERT_NE(CubeForm, nullptr);
        ASSERT_NE(SetupForm, nullptr);
        ASSERT_NE(SplashForm, nullptr);
        EXPECT_EQ(static_cast<TForm*>(CubeForm), Application->MainForm());
        EXPECT_TRUE(CubeForm->isVisible());
        EXPECT_FALSE(SetupForm->isVisible());
        EXPECT_FALSE(SplashForm->isVisible());
        EXPECT_TRUE(SplashForm->Status->text().isEmpty());
        EXPECT_EQ(SplashForm->ProductName->text(), "Z-Tarn");
        EXPECT_FALSE(SplashForm->ProgramIcon->pixmap().isNull());

        // The first key ends the seeding, during which the buttons are disabled.
        QTest::keyClick(CubeForm, Qt::Key_Space);
        EXPECT_TRUE(CubeForm->Playing);
        // "?" shows the splash again, modally, as the About box; a click closes it.
        QTimer::singleShot(0, [&] {
            aboutShown = SplashForm->isVisible() && SplashForm->Modal();
            QTest::mouseClick(SplashForm->ProductName, Qt::LeftButton);
        });
        CubeForm->sbAbout->click();
        EXPECT_FALSE(SplashForm->isVisible());
        // Closing the main form ends RunApplication's loop, so RunGame returns and the checks
        // after it run.
        CubeForm->Close();
    });
    poll.start(5);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(boxes.Shown().empty());
    // The application's forms are gone with it.
    EXPECT_EQ(CubeForm, nullptr);
    EXPECT_EQ(SetupForm, nullptr);
    EXPECT_EQ(SplashForm, nullptr);
}

TEST(StartUp, SaveBeyondTheFileSizeLimitIsReportedAndTheGameGoesOn)
{
    TMessageBoxScript boxes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("ztarn.ini"));
    std::signal(SIGXFSZ, SIG_DFL);  // as a program starts: a write beyond the limit would end it
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Application->MainForm() || !Application->MainForm()->isVisible() || saved) return;
        poll.stop();
        saved = true;
        SetupForm->SetIniFileName(ini);
        SetupForm->EnsureControls();
        // The old limit is kept so that it can be restored right after the save; otherwise every
        // later write in the test process would meet the zero limit.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit none = old;
        none.rlim_cur = 0;  // ulimit -f 0
        setrlimit(RLIMIT_FSIZE, &none);
        // The save must fail without ending the process, raise exactly one box naming the file,
        // and leave nothing behind in the directory.
        SetupForm->btnSaveClick(SetupForm->btnSave);
        setrlimit(RLIMIT_FSIZE, &old);
        CubeForm->Close();
    });
    poll.start(5);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_TRUE(saved);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Unable to write to " + ini);
    // Hidden entries are included so that a dot-prefixed temporary file would also count.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) << "no temporary left";
}

TEST(StartUp, GuardDropsInvalidOpAndShowsOtherExceptions)
{
    TMessageBoxScript boxes;
    // EInvalidOp is dropped silently with a zero result, EConvertError shows its message in a box,
    // and an exception of any other class propagates out of RunGuarded.
    EXPECT_EQ(RunGuarded([] { throw EInvalidOp("Invalid floating point operation"); }), 0);
    EXPECT_TRUE(boxes.Shown().empty());

    EXPECT_EQ(RunGuarded([] { throw EConvertError("'abc' is not a valid integer value"); }), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "'abc' is not a valid integer value");
    // Masking with 0xF0 keeps only the icon bits of the flags, so the button bits do not affect
    // the check.
    EXPECT_EQ(boxes.Shown()[0].Flags & 0xF0, MB_ICONSTOP);

    EXPECT_THROW(RunGuarded([] { throw std::runtime_error("not the class library's"); }), std::runtime_error);
}

TEST(StartUp, NeedsADisplay)
{
    std::string advice;
    // The three variables are saved so they can be restored at the end; an unset one is saved as
    // empty and restored as unset.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::string saved[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        saved[i] = v ? v : "";
        unsetenv(names[i]);
    }
    // With no display variable and no platform override, HasDisplay fails and puts a hint
    // mentioning xvfb-run into advice.
    EXPECT_FALSE(HasDisplay(advice));
    EXPECT_NE(advice.find("xvfb-run -a"), std::string::npos);
    // Setting QT_QPA_PLATFORM to offscreen alone is enough for HasDisplay to succeed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(HasDisplay(advice));
    for (int i = 0; i < 3; ++i)
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
}

}  // namespace
