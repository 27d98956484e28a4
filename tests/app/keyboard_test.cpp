// The game form's keys, sent as Qt key events through the form's key preview.
#include "game_form_fixture.h"

#include "app/splash_form.h"
#include "d3dvcs/vport.h"
#include "platform/ui/label.h"
#include "platform/ui/speed_button.h"
#include "setup/setup_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

void Press(QWidget* form, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(form, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QCoreApplication::sendEvent(form, &release);
}

// The modal forms the keys open: each records whether it was shown modally, then closes.
class ModalForms : public GameFormTest {
protected:
    void SetUp() override
    {
        GameFormTest::SetUp();
        SplashForm = new TSplashForm(nullptr);
        SplashForm->Status->setText(QString());
        SetupForm = new TSetupForm(nullptr);
    }
    void TearDown() override
    {
        delete SplashForm;
        SplashForm = nullptr;
        delete SetupForm;
        SetupForm = nullptr;
        GameFormTest::TearDown();
    }
    // Presses the key; true when `form` was shown modally meanwhile (it is closed at once).
    bool OpensModally(TForm* form, int qtKey, Qt::KeyboardModifiers modifiers)
    {
        bool shown = false;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (form->Modal()) {
                shown = true;
                form->Close();
            }
        });
        closer.start();
        Press(Form.get(), qtKey, modifiers);
        QCoreApplication::processEvents();
        return shown;
    }
};

struct KeyCase {
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    std::vector<std::intptr_t> Moves;  // after the key, from the moves {1, 4} at position 1
    int Position;
    const char* What;
};

using KeyTable = GameFormTest;

TEST_F(KeyTable, KeysDuringPlayTurnLayersAndStepThroughTheMoves)
{
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const KeyCase cases[] = {
        // Num Lock on: the keypad's digits turn layers, recorded like a click.
        {Qt::Key_1, pad, {1, 1}, 2, "keypad 1"},  {Qt::Key_2, pad, {1, 2}, 2, "keypad 2"},
        {Qt::Key_3, pad, {1, 3}, 2, "keypad 3"},  {Qt::Key_4, pad, {1, 4}, 2, "keypad 4"},
        {Qt::Key_5, pad, {1, 5}, 2, "keypad 5"},  {Qt::Key_6, pad, {1, 6}, 2, "keypad 6"},
        {Qt::Key_7, pad, {1, 7}, 2, "keypad 7"},  {Qt::Key_8, pad, {1, 8}, 2, "keypad 8"},
        {Qt::Key_9, pad, {1, 9}, 2, "keypad 9"},
        // Num Lock off: 7, 4, 6 and 1 step through the history; 2, 3, 5, 8, 9 do nothing.
        {Qt::Key_Home, pad, {1, 4}, 0, "keypad 7 without Num Lock"},
        {Qt::Key_Left, pad, {1, 4}, 0, "keypad 4 without Num Lock"},
        {Qt::Key_Right, pad, {1, 4}, 2, "keypad 6 without Num Lock"},
        {Qt::Key_End, pad, {1, 4}, 2, "keypad 1 without Num Lock"},
        {Qt::Key_Down, pad, {1, 4}, 1, "keypad 2 without Num Lock"},
        {Qt::Key_PageDown, pad, {1, 4}, 1, "keypad 3 without Num Lock"},
        {Qt::Key_Clear, pad, {1, 4}, 1, "keypad 5 without Num Lock"},
        {Qt::Key_Up, pad, {1, 4}, 1, "keypad 8 without Num Lock"},
        {Qt::Key_PageUp, pad, {1, 4}, 1, "keypad 9 without Num Lock"},
        // The main keys.
        {Qt::Key_Home, Qt::NoModifier, {1, 4}, 0, "Home"},
        {Qt::Key_Left, Qt::NoModifier, {1, 4}, 0, "Left"},
        {Qt::Key_Right, Qt::NoModifier, {1, 4}, 2, "Right"},
        {Qt::Key_End, Qt::NoModifier, {1, 4}, 2, "End"},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, {1, 4}, 0, "Left with shifts"},
        {Qt::Key_1, Qt::NoModifier, {1, 4}, 1, "digit 1 of the main keys"},
        {Qt::Key_S, Qt::NoModifier, {1, 4}, 1, "S without Ctrl"},
        {Qt::Key_Escape, Qt::NoModifier, {1, 4}, 1, "Escape"},
    };
    StartPlay();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.What);
        Form->Moves = {1, 4};
        Form->Position = 1;
        const TCubiePlaces before = CubiePlaces(*Form);
        Press(Form.get(), c.QtKey, c.Modifiers);
        EXPECT_EQ(Form->Moves, c.Moves);
        EXPECT_EQ(Form->Position, c.Position);
        if (c.Position == 1) ExpectSamePlaces(before, CubiePlaces(*Form));
    }
}

TEST_F(KeyTable, PauseKeyPutsPauseDownAndKeepsItDown)
{
    StartPlay();
    Form->sbPause->SetDown(false);
    Press(Form.get(), Qt::Key_Pause);
    EXPECT_TRUE(Form->sbPause->Down());
    Press(Form.get(), Qt::Key_Pause);
    EXPECT_TRUE(Form->sbPause->Down());
}

TEST_F(KeyTable, TheFirstKeyOnlyStopsTheSeeding)
{
    const TCubiePlaces start = CubiePlaces(*Form);
    Press(Form.get(), Qt::Key_1, Qt::KeypadModifier);
    EXPECT_TRUE(Form->Playing);
    EXPECT_TRUE(Form->Moves.empty());
    ExpectSamePlaces(start, CubiePlaces(*Form));
}

TEST_F(ModalForms, F1ShowsTheAboutBoxAndCtrlSOrCtrlF4TheOptionsDialog)
{
    StartPlay();
    EXPECT_TRUE(OpensModally(SplashForm, Qt::Key_F1, Qt::NoModifier));
    EXPECT_TRUE(OpensModally(SetupForm, Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(SetupForm->View, Form->D3dView);
    EXPECT_TRUE(OpensModally(SetupForm, Qt::Key_F4, Qt::ControlModifier));
    EXPECT_FALSE(OpensModally(SetupForm, Qt::Key_F4, Qt::NoModifier));
    EXPECT_FALSE(OpensModally(SetupForm, Qt::Key_S, Qt::ShiftModifier));
}

// Keys after a press on the cube, which gives the view the focus: a key the view passes on goes
// up to the form, and a person releases it only once the dialog it opened is up. One key then
// closes the dialog, which stays closed; the key that closes the About box only closes it.
TEST_F(ModalForms, AfterAPressOnTheCubeOneKeyClosesTheDialogAKeyOpened)
{
    struct Case {
        Qt::Key OpenKey;
        Qt::KeyboardModifiers Modifiers;
        TForm* Dialog;
        Qt::Key CloseKey;
        Qt::KeyboardModifiers CloseModifiers;
        const char* What;
    };
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, SetupForm, Qt::Key_Escape, Qt::NoModifier, "Ctrl+S, Esc"},
        {Qt::Key_F4, Qt::ControlModifier, SetupForm, Qt::Key_Escape, Qt::NoModifier, "Ctrl+F4, Esc"},
        {Qt::Key_F1, Qt::NoModifier, SplashForm, Qt::Key_Space, Qt::NoModifier, "F1, Space"},
        {Qt::Key_F1, Qt::NoModifier, SplashForm, Qt::Key_7, Qt::KeypadModifier, "F1, keypad 7"},
        {Qt::Key_F1, Qt::NoModifier, SplashForm, Qt::Key_NumLock, Qt::NoModifier, "F1, Num Lock"},
    };
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    StartPlay();
    // A click on the middle of the right view (a sticker of the cube) puts the focus there.
    QTest::mouseClick(Form->RightPort, Qt::LeftButton, Qt::NoModifier, Form->RightPort->rect().center());
    ASSERT_TRUE(Form->D3dView->hasFocus());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TCubiePlaces before = CubiePlaces(*Form);
        int shown = 0;
        bool handled = false;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!c.Dialog->Modal()) {
                handled = false;
                return;
            }
            if (handled || shown > 3) return;
            handled = true;
            ++shown;
            QKeyEvent release(QEvent::KeyRelease, c.OpenKey, c.Modifiers);
            QCoreApplication::sendEvent(c.Dialog, &release);
            QTest::keyPress(c.Dialog, c.CloseKey, c.CloseModifiers);
        });
        closer.start();
        QKeyEvent press(QEvent::KeyPress, c.OpenKey, c.Modifiers);
        QCoreApplication::sendEvent(Form->D3dView, &press);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(c.Dialog->isVisible());
        // Still held, the closing key repeats into the game's window, then it is released.
        QKeyEvent repeat(QEvent::KeyPress, c.CloseKey, c.CloseModifiers, QString(), true);
        QCoreApplication::sendEvent(Form->D3dView, &repeat);
        QKeyEvent up(QEvent::KeyRelease, c.CloseKey, c.CloseModifiers);
        QCoreApplication::sendEvent(Form->D3dView, &up);
        EXPECT_TRUE(Form->Moves.empty()) << "the closing key reached the game";
        ExpectSamePlaces(before, CubiePlaces(*Form));
        Form->D3dView->setFocus();
    }
}

TEST_F(ModalForms, DuringSeedingF1AndCtrlSOpenNothing)
{
    EXPECT_FALSE(OpensModally(SplashForm, Qt::Key_F1, Qt::NoModifier));
    EXPECT_TRUE(Form->Playing);
    Form->NewGame();
    EXPECT_FALSE(OpensModally(SetupForm, Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(Form->Playing);
    Form->NewGame();
    Press(Form.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(Form->Playing) << "a lone Ctrl ends the seeding too";
}

TEST_F(ModalForms, TheAboutButtonAndTheSetupButtonShowTheirForms)
{
    StartPlay();
    bool about = false;
    QTimer::singleShot(0, [&] {
        about = SplashForm->Modal();
        SplashForm->Close();
    });
    Form->sbAbout->click();
    EXPECT_TRUE(about);
    bool setup = false;
    QTimer::singleShot(0, [&] {
        setup = SetupForm->Modal();
        SetupForm->Close();
    });
    Form->sbSetup->click();
    EXPECT_TRUE(setup);
}

// Keys as a keyboard sends them, with the native scan code of the physical key: Shift and
// Num Lock change the Qt key of a held key between its press and its release.
struct KeyStroke {
    QEvent::Type Type;
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    quint32 ScanCode;
    bool Repeat = false;
};

void Send(QWidget* to, const KeyStroke& k)
{
    QKeyEvent event(k.Type, k.QtKey, k.Modifiers, k.ScanCode, 0, 0, QString(), k.Repeat);
    QCoreApplication::sendEvent(to, &event);
}

// The About box closed by one key, then keys pressed and released while that key is held, as a
// player does: afterwards the game takes its keys again, a layer turn and F1 alike.
TEST_F(ModalForms, KeysPressedWhileTheKeyThatClosedTheAboutBoxIsHeldLeaveTheGameItsKeys)
{
    constexpr auto Press = QEvent::KeyPress;
    constexpr auto Release = QEvent::KeyRelease;
    constexpr auto pad = Qt::KeypadModifier;
    struct Case {
        const char* What;
        KeyStroke Closing;               // pressed in the About box: it closes the box
        std::vector<KeyStroke> Meanwhile;  // then in the game, the closing key still held
    };
    const Case cases[] = {
        {"1, Shift, release of 1 as !, release of Shift", {Press, Qt::Key_1, {}, 10},
         {{Press, Qt::Key_Shift, Qt::ShiftModifier, 50},
          {Release, Qt::Key_Exclam, Qt::ShiftModifier, 10},
          {Release, Qt::Key_Shift, {}, 50}}},
        {"keypad 6, a tap of Num Lock, release of keypad 6 as Right", {Press, Qt::Key_6, pad, 85},
         {{Press, Qt::Key_NumLock, {}, 77}, {Release, Qt::Key_NumLock, {}, 77}, {Release, Qt::Key_Right, pad, 85}}},
        {"Ctrl, still held", {Press, Qt::Key_Control, Qt::ControlModifier, 37}, {}},
        {"Space, repeating, released", {Press, Qt::Key_Space, {}, 65},
         {{Press, Qt::Key_Space, {}, 65, true}, {Release, Qt::Key_Space, {}, 65}}},
    };
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    StartPlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!SplashForm->Modal()) return;
            closer.stop();
            Send(SplashForm, {Release, Qt::Key_F1, {}, 67});
            Send(SplashForm, c.Closing);
        });
        closer.start();
        Send(Form->D3dView, {Press, Qt::Key_F1, {}, 67});
        QCoreApplication::processEvents();
        ASSERT_FALSE(SplashForm->isVisible());
        for (const KeyStroke& k : c.Meanwhile) Send(Form->D3dView, k);
        EXPECT_TRUE(Form->Moves.empty()) << "the closing key reached the game";

        Send(Form->D3dView, {Press, Qt::Key_4, pad, 83});
        Send(Form->D3dView, {Release, Qt::Key_4, pad, 83});
        EXPECT_EQ(Form->Moves, (std::vector<std::intptr_t>{4})) << "keypad 4 turned no layer";
        EXPECT_TRUE(OpensModally(SplashForm, Qt::Key_F1, Qt::NoModifier));
        Form->Moves.clear();
        Form->Position = 0;
    }
}

// Opens `dialog` with its key from the game, and acts in it once it shows modally.
void OpenAndAct(QWidget* game, int qtKey, Qt::KeyboardModifiers modifiers, TForm* dialog, const std::function<void()>& act)
{
    QTimer actor;
    actor.setInterval(0);
    QObject::connect(&actor, &QTimer::timeout, [&] {
        if (!dialog->Modal()) return;
        actor.stop();
        act();
    });
    actor.start();
    Send(game, {QEvent::KeyPress, qtKey, modifiers, 0});
    QCoreApplication::processEvents();
}

// Closed by Ctrl and with Ctrl still down, S makes Ctrl+S: the options dialog opens.
TEST_F(ModalForms, CtrlThatClosedTheAboutBoxStillMakesCtrlS)
{
    StartPlay();
    OpenAndAct(Form->D3dView, Qt::Key_F1, Qt::NoModifier, SplashForm,
               [&] { Send(SplashForm, {QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 37}); });
    ASSERT_FALSE(SplashForm->isVisible());
    EXPECT_TRUE(OpensModally(SetupForm, Qt::Key_S, Qt::ControlModifier));
}

// Alt held in the options dialog and released in another window (as Alt+Tab does), then the
// dialog closed by a click: the game's keys work.
TEST_F(ModalForms, AKeyReleasedInAnotherWindowLeavesTheGameItsKeys)
{
    StartPlay();
    OpenAndAct(Form->D3dView, Qt::Key_S, Qt::ControlModifier, SetupForm, [&] {
        Send(SetupForm, {QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, 64});
        SetupForm->Close();
    });
    ASSERT_FALSE(SetupForm->isVisible());
    Send(Form->D3dView, {QEvent::KeyPress, Qt::Key_6, Qt::KeypadModifier, 85});
    EXPECT_EQ(Form->Moves, (std::vector<std::intptr_t>{6}));
}

}  // namespace
