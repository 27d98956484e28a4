#include "platform/ui/form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Form, KeyPreviewSeesKeysOfFocusedControlOnceAndMaySwallowThem)
{
    TForm form;
    auto* edit = new QLineEdit(&form);
    form.KeyPreview = true;
    std::vector<int> keys;
    form.OnKeyDown = [&](QObject*, int& key, TShiftState shift) {
        keys.push_back(key);
        EXPECT_EQ(shift, (key == 83 || key == VK_CONTROL ? TShiftState{ssCtrl} : TShiftState{}));
        if (key == 'X') key = 0;
    };
    form.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // Unhandled by the edit, Ctrl+S travels up to the form; it is seen only once.
    EXPECT_EQ(keys, (std::vector<int>{'A', 'X', VK_CONTROL, 83}));
    EXPECT_EQ(edit->text(), "a") << "the swallowed key never reached the edit";
}

// A key that opens a dialog from the preview, while a control that passes keys on has the focus
// (as the game's view has after a click): the keys pressed in the dialog must not make the form
// preview the first key again when it travels on to the form.
TEST(Form, AKeyThatOpensADialogIsPreviewedOnceAfterTheDialogsOwnKeys)
{
    TForm form;
    auto* view = new QWidget(&form);  // takes the focus, handles no key
    view->setFocusPolicy(Qt::ClickFocus);
    form.KeyPreview = true;
    TForm dialog;
    int opened = 0;
    form.OnKeyDown = [&](QObject*, int& key, TShiftState) {
        if (key != 'S') return;
        ++opened;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_A);
            dialog.Close();
        });
        dialog.ShowModal();
    };
    form.show();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(opened, 1) << "the dialog opened again once it was closed";
}

// A key pressed in another window (a dialog it closed) and still held repeats into the form:
// the form never saw it go down, so its repeats are not previewed and go nowhere. Repeats of a
// key pressed in the form are keys like any other.
TEST(Form, RepeatsOfAKeyPressedElsewhereAreNotTheForms)
{
    TForm form;
    auto* view = new QWidget(&form);
    view->setFocusPolicy(Qt::ClickFocus);
    form.KeyPreview = true;
    std::vector<int> keys;
    form.OnKeyDown = [&](QObject*, int& key, TShiftState) { keys.push_back(key); };
    form.show();
    view->setFocus();
    const auto send = [&](QEvent::Type type, Qt::Key key, bool repeat) {
        QKeyEvent event(type, key, Qt::KeypadModifier, QString(), repeat);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::KeyPress, Qt::Key_7, true);  // held since a press in another window
    send(QEvent::KeyRelease, Qt::Key_7, false);
    send(QEvent::KeyPress, Qt::Key_8, false);
    send(QEvent::KeyPress, Qt::Key_8, true);
    send(QEvent::KeyRelease, Qt::Key_8, false);
    send(QEvent::KeyPress, Qt::Key_8, true);
    EXPECT_EQ(keys, (std::vector<int>{VK_NUMPAD8, VK_NUMPAD8}));
}

// The key that closes a modal form, matched by its scan code: its repeats and its release go
// nowhere; a release with another scan code, another key's press, or the window losing the
// activation ends that, after which the key's repeats reach the focused control again.
TEST(Form, OnlyTheRepeatsAndReleaseOfTheKeyThatClosedAModalFormAreSwallowed)
{
    class KeyRecorder : public QWidget {
    public:
        using QWidget::QWidget;
        std::vector<int> Keys;

    protected:
        void keyPressEvent(QKeyEvent* event) override { Keys.push_back(event->key()); }
    };
    struct Stroke {
        QEvent::Type Type;
        Qt::Key Key;
        quint32 ScanCode;
        bool Repeat;
    };
    constexpr auto Press = QEvent::KeyPress;
    constexpr auto Release = QEvent::KeyRelease;
    struct Case {
        const char* What;
        std::vector<Stroke> After;  // sent to the form once the dialog closed on "1" (scan code 10)
        bool Deactivate;            // another window is active for a moment after those
        std::vector<int> Reached;
    };
    const Case cases[] = {
        {"repeats of the closing key", {{Press, Qt::Key_1, 10, true}, {Press, Qt::Key_1, 10, true}}, false, {}},
        {"its release as another key code ends it",
         {{Release, Qt::Key_Exclam, 10, false}, {Press, Qt::Key_1, 10, true}}, false, {Qt::Key_1}},
        {"a release of another physical key does not",
         {{Release, Qt::Key_1, 11, false}, {Press, Qt::Key_1, 10, true}}, false, {}},
        {"another key's press ends it", {{Press, Qt::Key_A, 38, false}, {Press, Qt::Key_1, 10, true}}, false,
         {Qt::Key_A, Qt::Key_1}},
        {"the window losing the activation ends it", {}, true, {Qt::Key_1}},
    };
    TForm form;
    auto* view = new KeyRecorder(&form);
    view->setFocusPolicy(Qt::StrongFocus);
    QWidget other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        view->setFocus();
        TForm dialog;
        dialog.KeyPreview = true;
        dialog.OnKeyDown = [&](QObject*, int&, TShiftState) { dialog.Close(); };
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, 10, 0, 0);
            QCoreApplication::sendEvent(&dialog, &press);
        });
        dialog.ShowModal();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        view->Keys.clear();
        for (const Stroke& k : c.After) {
            QKeyEvent event(k.Type, k.Key, Qt::NoModifier, k.ScanCode, 0, 0, QString(), k.Repeat);
            QCoreApplication::sendEvent(view, &event);
        }
        if (c.Deactivate) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, 10, 0, 0, QString(), true);
            QCoreApplication::sendEvent(view, &repeat);
        }
        EXPECT_EQ(view->Keys, c.Reached);
        // The key goes up at last, wherever it was.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, 10, 0, 0);
        QCoreApplication::sendEvent(view, &up);
    }
}

TEST(Form, CloseEndsModalShowingWithCancelAndHidesAModelessForm)
{
    TForm form;
    QTimer::singleShot(0, &form, &TForm::Close);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.isVisible());

    QTimer::singleShot(0, &form, [&] { form.SetModalResult(mrOk); });
    EXPECT_EQ(form.ShowModal(), mrOk);

    form.show();
    form.Close();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

// A form shown before the message loop runs is painted only once the window system has exposed
// it: a paint before that is lost and the first frame on the screen would be blank.
TEST(Form, ShowAndPaintNowPaintsAnExposedWindow)
{
    class PaintCounter : public TForm {
    public:
        int ExposedPaints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ExposedPaints += windowHandle()->isExposed() ? 1 : 0; }
    } form;
    form.SetClientSize(120, 40);
    EXPECT_TRUE(form.ShowAndPaintNow());
    EXPECT_TRUE(form.windowHandle()->isExposed());
    EXPECT_GE(form.ExposedPaints, 1);
}

// A window the window system never exposes costs the caller the time allowed and no more: the
// wait sleeps until its deadline rather than for ever.
TEST(Form, ShowAndPaintNowGivesUpAtItsDeadline)
{
    TForm form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.SetClientSize(120, 40);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(form.ShowAndPaintNow(50));
    EXPECT_GE(clock.elapsed(), 45);
}
