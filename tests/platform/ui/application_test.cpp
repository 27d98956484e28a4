/*
 * Tests the Qt-backed application layer: idle handling, screen modes, idle-event bindings, message
 * boxes and exception class names. Before each idle test, IdleTest calls Application->Initialize,
 * and afterwards it clears OnIdle so a handler that captures a finished test's locals cannot run
 * later. Modal dialogs, forms and message boxes are driven from inside their own event loops,
 * either by the idle handler or by a zero-delay timer that finds the modal window and closes it.
 */
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/sys/screen_metrics.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class IdleTest : public ::testing::Test {
protected:
    void SetUp() override { Application->Initialize(); }
    void TearDown() override { Application->OnIdle = {}; }
};

TEST_F(IdleTest, RunsRepeatedlyInsideAModalDialogWhileNotDone)
{
    QDialog dialog;
    int passes = 0;
    // The handler gets Application->Handle() as its sender. Setting done to false asks for another
    // pass, so the dialog's own loop keeps calling it until the 50th pass accepts.
    Application->OnIdle.Handler = [&](QObject* sender, bool& done) {
        EXPECT_EQ(sender, Application->Handle());
        if (++passes == 50) dialog.accept();
        done = false;
    };
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // a guard, never reached when idle works
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(passes, 50);
}

TEST_F(IdleTest, RunsInsideAModalFormAndAMessageBox)
{
    TForm form;
    int formPasses = 0;
    Application->OnIdle.Handler = [&](QObject*, bool& done) {
        // Closing the form on the third pass ends ShowModal, which then reports mrCancel.
        if (++formPasses == 3) form.Close();
        done = false;
    };
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(formPasses, 3);

    int boxPasses = 0;
    // ShowMessageBox creates its box internally, so the handler finds it through
    // activeModalWidget. Clicking No must map to IDNO.
    Application->OnIdle.Handler = [&](QObject*, bool& done) {
        if (++boxPasses == 3)
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::No)->click();
        done = false;
    };
    EXPECT_EQ(ShowMessageBox("text", "caption", MB_YESNO), IDNO);
    // The count only has to reach 3, since further passes may happen before the box's loop ends.
    EXPECT_GE(boxPasses, 3);
}

TEST_F(IdleTest, DoneWaitsForTheNextMessage)
{
    int passes = 0;
    // The handler leaves done as it was given, so after each pass the loop is expected to wait for
    // the next message rather than call again.
    Application->OnIdle.Handler = [&](QObject*, bool&) { ++passes; };
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    // A handler re-run at once would have run thousands of times in 100 ms.
    EXPECT_GE(passes, 1);
    EXPECT_LT(passes, 50);
}

// Owner supplies two member functions with the idle signature, so bindings can differ by object
// alone or by method alone.
struct Owner {
    void Idle(QObject*, bool&) {}
    void Other(QObject*, bool&) {}
};

TEST(ScreenMetrics, TheScreensModesStartWithThePrimaryScreenInDevicePixelsAndItsDepth)
{
    Application->Initialize();
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const auto modes = GetScreenModes();
    ASSERT_EQ(modes.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    // Logical geometry times devicePixelRatio gives device pixels; for example, 1280x800 at ratio
    // 2 gives 2560x1600.
    const QSize pixels = primary->geometry().size() * primary->devicePixelRatio();
    EXPECT_EQ(modes[0].Width, pixels.width());
    EXPECT_EQ(modes[0].Height, pixels.height());
    EXPECT_EQ(modes[0].BitsPerPixel, primary->depth());
    EXPECT_EQ(GetScreenSize().BitsPerPixel, primary->depth());
}

TEST(IdleEvent, BindingsCompareByObjectAndMethod)
{
    Owner a, b;
    EXPECT_EQ(TIdleEvent::Bind(&a, &Owner::Idle), TIdleEvent::Bind(&a, &Owner::Idle));
    EXPECT_FALSE(TIdleEvent::Bind(&a, &Owner::Idle) == TIdleEvent::Bind(&b, &Owner::Idle));
    EXPECT_FALSE(TIdleEvent::Bind(&a, &Owner::Idle) == TIdleEvent::Bind(&a, &Owner::Other));
    // A default-constructed TIdleEvent is unbound and must not equal any binding.
    EXPECT_FALSE(TIdleEvent::Bind(&a, &Owner::Idle) == TIdleEvent{});
}

TEST(MessageBox, ScriptRecordsBoxesAndAnswers)
{
    TMessageBoxScript script;
    // The queued answer is used up by the first box, so later boxes fall back to the closed-box
    // answer.
    script.QueueAnswer(IDYES);
    EXPECT_EQ(Application->MessageBox("first", "Caption", MB_YESNO | MB_ICONEXCLAMATION), IDYES);
    // Without a queued answer a box answers as if closed.
    EXPECT_EQ(Application->MessageBox("second", "Caption", MB_YESNO), IDNO);
    // Closing an OK/Cancel box answers IDCANCEL.
    EXPECT_EQ(Application->MessageBox("third", "Caption", MB_OKCANCEL), IDCANCEL);
    Application->ShowException(EConvertError("'x' is not a valid integer value"));
    ASSERT_EQ(script.Shown().size(), 4u);
    EXPECT_EQ(script.Shown()[0].Flags, 0x34);
    EXPECT_EQ(script.Shown()[3].Text, "'x' is not a valid integer value");
    EXPECT_EQ(script.Shown()[3].Flags, MB_OK | MB_ICONSTOP);
    // ShowException records an OK box with a stop icon, captioned with the application title,
    // whose text is the exception message.
    EXPECT_EQ(script.Shown()[3].Caption, Application->Title());
}

TEST(MessageBox, RealBoxHasWarningIconYesDefaultAndReportsTheButton)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultText;
    // The zero-delay timer fires once ShowMessageBox's modal loop is running, so the box is the
    // active modal widget by then.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ShowMessageBox("Report", "HRESULT Failure", MB_YESNO | MB_ICONEXCLAMATION), IDYES);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(defaultText.contains("Yes")) << defaultText.toStdString();
}

TEST(Exceptions, ClassNamesCompareWithoutCase)
{
    // The class name matches in lower case, while a different class fails even with exact case.
    EXPECT_TRUE(ClassNameIs(EInvalidOp("x"), "einvalidop"));
    EXPECT_FALSE(ClassNameIs(EConvertError("x"), "EInvalidOp"));
    // Through a base reference, ClassName still gives the derived name and what() the message. The
    // temporary lives as long as the reference.
    const Exception& base = EIniFileException("Unable to write to a.ini");
    EXPECT_STREQ(base.ClassName(), "EIniFileException");
    EXPECT_STREQ(base.what(), "Unable to write to a.ini");
}

}  // namespace
