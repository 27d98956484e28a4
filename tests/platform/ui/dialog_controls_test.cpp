/*
 * Exercises the dialog control wrappers through Qt. Each test builds controls under a parent
 * widget that owns them. It drives them by code and by simulated keys, mouse clicks or wheel
 * events, then checks their state and the Click-style signals counted with QSignalSpy. A rule that
 * recurs is that changes made by code stay silent while user input reports, except for check and
 * radio buttons, which also report checks made by code. Tests that depend on focus or key routing
 * show the form and wait until its window is active before sending any input.
 */
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/page_control.h"
#include "platform/ui/up_down.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <initializer_list>

#include <gtest/gtest.h>

namespace {

TEST(PageControl, SheetsInOrderWithCaptionsAndActivePage)
{
    TPageControl pages;
    // Sheets created with the page control as parent become its pages in creation order, so
    // Pages(1) is the second sheet created.
    auto* first = new TTabSheet(&pages, "RM Device");
    auto* second = new TTabSheet(&pages, "RM Viewports");
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.Pages(1), second);
    // SetCaption must update the tab text at the sheet's own index as well as the sheet's Caption.
    first->SetCaption("RM Device 1[1]");
    EXPECT_EQ(pages.tabText(0), "RM Device 1[1]");
    EXPECT_EQ(first->Caption(), "RM Device 1[1]");
    pages.SetActivePage(second);
    EXPECT_EQ(pages.ActivePage(), second);
}

TEST(PageControl, ShownTabsAreNarrowerThanPlainOnes)
{
    TPageControl pages;
    QTabWidget plain;
    // Both are handled as plain QTabWidget so one loop gives each the same tab and shows it,
    // letting tabRect reflect a laid-out bar.
    for (QTabWidget* tabs : {static_cast<QTabWidget*>(&pages), &plain}) {
        tabs->addTab(new QWidget, "RM Viewports");
        tabs->show();
    }
    // The captions are identical, so any difference in the first tab's width comes from
    // TPageControl's own tab styling.
    EXPECT_LT(pages.tabBar()->tabRect(0).width(), plain.tabBar()->tabRect(0).width());
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from any control, also from those that handle keys
// of their own (a combo box, a list box, an edit).
TEST(PageControl, CtrlTabAndCtrlShiftTabTurnThePagesFromEveryControl)
{
    TForm form;
    auto* pages = new TPageControl(&form);
    auto* first = new TTabSheet(pages, "RM Device");
    auto* second = new TTabSheet(pages, "RM Viewports");
    auto* third = new TTabSheet(pages, "Render State");
    // All four controls sit on the middle sheet, so from index 1 Ctrl+Tab must reach 2 and
    // Ctrl+Shift+Tab must reach 0. Each control is of a kind that may consume keys itself.
    auto* combo = new TComboBox(second);
    combo->SetItems({"FLAT", "GOURAUD"});
    auto* list = new TListBox(second);
    list->AddItem("LefPort");
    auto* edit = new TEdit(second);
    auto* button = new TButton(second);
    (void)first;
    (void)third;
    form.show();
    form.activateWindow();
    // Focus and key delivery depend on an active window; without this wait the key clicks could
    // reach no control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (QWidget* control : std::initializer_list<QWidget*>{combo, list, edit, button}) {
        SCOPED_TRACE(control->metaObject()->className());
        // The middle page is restored before each direction because the previous key press turned
        // the pages away from it.
        pages->SetActivePage(second);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), 2) << "Ctrl+Tab";
        pages->SetActivePage(second);
        control->setFocus(Qt::TabFocusReason);
        // With Shift held, Qt reports Tab as Key_Backtab, so the backward turn is sent as Backtab.
        QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages->currentIndex(), 0) << "Ctrl+Shift+Tab";
    }
    pages->setCurrentIndex(2);
    // From the last page (index 2), Ctrl+Tab sent to the tab bar itself must wrap round to index
    // 0.
    QTest::keyClick(pages->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0) << "round the end";
}

TEST(ComboBox, CodeSelectsSilentlyTheUserChoiceClicks)
{
    QWidget form;
    auto* combo = new TComboBox(&form);
    int payload = 7;
    combo->AddItem("FLAT");
    // Only the second item carries a pointer, which Objects(1) must hand back unchanged.
    combo->AddItem("GOURAUD", &payload);
    combo->AddItem("UNKNOWN");
    QSignalSpy clicks(combo, &TComboBox::Click);
    EXPECT_EQ(combo->ItemIndex(), -1) << "adding items selects none";
    // IndexOf matches regardless of case, so "gouraud" finds "GOURAUD" at 1; an absent text gives
    // -1.
    EXPECT_EQ(combo->IndexOf("gouraud"), 1);
    EXPECT_EQ(combo->IndexOf("PHONG"), -1);
    EXPECT_EQ(combo->Objects(1), &payload);
    // Selecting by code raises no Click, so the spy stays at zero.
    combo->SetItemIndex(0);
    EXPECT_EQ(clicks.count(), 0);
    form.show();
    // Down on the closed combo moves it from 0 to 1 and counts as a user choice: exactly one
    // Click.
    QTest::keyClick(combo, Qt::Key_Down);  // the user moves on in the closed list
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
}

// A wheel turned over a combo box that does not have the focus changes nothing (and gives it no
// focus); one turned over the combo box with the focus moves its choice.
TEST(ComboBox, OnlyTheFocusedComboTakesTheWheel)
{
    TForm form;
    auto* other = new TEdit(&form);
    auto* combo = new TComboBox(&form);
    combo->SetItems({"FLAT", "GOURAUD", "PHONG"});
    combo->SetItemIndex(0);
    // Places the combo below the edit so the two do not overlap.
    combo->move(0, 40);
    QSignalSpy clicks(combo, &TComboBox::Click);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The edit holds the focus, so the first wheel turn is over an unfocused combo.
    other->setFocus();
    const auto turnWheel = [&] {
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        // An angleDelta of -120 is one notch downward; on the focused combo it moves the choice
        // from 0 to 1. Both positions are the combo's centre.
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent straight to the combo, so it reaches the widget whatever lies under the real
        // cursor.
        QApplication::sendEvent(combo, &wheel);
    };
    turnWheel();
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(combo->hasFocus()) << "the wheel gives no focus";
    combo->setFocus();
    turnWheel();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ListBox, ClicksOnlyForTheUserAndNameValueLines)
{
    QWidget form;
    auto* list = new TListBox(&form);
    // Sized so that both items have visible rectangles to click on.
    list->resize(100, 80);
    int a = 1, b = 2;
    list->AddItem("LefPort", &a);
    list->AddItem("RighPort", &b);
    QSignalSpy clicks(list, &TListBox::Click);
    QSignalSpy doubleClicks(list, &TListBox::DblClick);
    // Selecting, clearing, refilling and selecting again, all by code, must leave the click spy at
    // zero.
    list->SetItemIndex(0);
    list->Clear();
    list->AddItem("LefPort", &a);
    list->AddItem("RighPort", &b);
    list->SetItemIndex(0);
    EXPECT_EQ(clicks.count(), 0) << "selection and clearing by code raise no click";
    EXPECT_EQ(list->Objects(1), &b);
    // An index past the two items yields nullptr.
    EXPECT_EQ(list->Objects(5), nullptr);

    form.show();
    // The item's centre in viewport coordinates, which is where the list receives mouse input.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
    // Clicking the item that is already selected still counts, taking the count to 2.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(clicks.count(), 2) << "a click on the selected item is a click too";
    // The double click is checked only against DblClick; any Click it adds is absorbed by reading
    // the count afterwards.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(doubleClicks.count(), 1);
    const int beforeKey = static_cast<int>(clicks.count());
    // Moving from 1 to 0 with the keyboard is user input, so it must add exactly one Click.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks.count(), beforeKey + 1);

    TListBox lines;
    // SetValues keeps "name=value" lines. A new name is appended, a name already present (ignoring
    // case) is replaced where it stands, and an empty value removes the line.
    lines.SetValues("D3DRENDERSTATE_CULLMODE", "1");
    lines.AddItem("no name line");
    lines.SetValues("D3DRENDERSTATE_ZENABLE", "0");
    // The replacement also takes the new spelling of the name, which is why the first line comes
    // out in lower case.
    lines.SetValues("d3drenderstate_cullmode", "2");  // same name, other case: replaced in place
    EXPECT_EQ(lines.Items(), (QStringList{"d3drenderstate_cullmode=2", "no name line", "D3DRENDERSTATE_ZENABLE=0"}));
    EXPECT_EQ(lines.Values("D3DRENDERSTATE_ZENABLE"), "0");
    EXPECT_EQ(lines.Values("no name line"), "") << "a line without '=' has no name";
    // The upper-case name matches the lower-case line, which is removed, leaving the other two in
    // order.
    lines.SetValues("D3DRENDERSTATE_CULLMODE", "");
    EXPECT_EQ(lines.Items(), (QStringList{"no name line", "D3DRENDERSTATE_ZENABLE=0"}));
}

TEST(Edit, ModifiedByTypingClearedByCodeAndKeyPressSeesEnter)
{
    TEdit edit;
    // Text set by code leaves Modified false.
    edit.SetText("1.00");
    EXPECT_FALSE(edit.Modified());
    std::vector<int> keys;
    // KeyPress passes the key by reference. The handler records every key and sets 'x' to 0, which
    // keeps it from reaching the edit.
    QObject::connect(&edit, &TEdit::KeyPress, [&](QObject* sender, char& key) {
        EXPECT_EQ(sender, &edit);
        keys.push_back(key);
        if (key == 'x') key = 0;
    });
    edit.show();
    QTest::keyClicks(&edit, "5x");
    // Return reaches KeyPress as 13, its character code.
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(keys, (std::vector<int>{'5', 'x', 13})) << "Esc is the form's, not the edit's";
    EXPECT_EQ(edit.Text(), "1.005") << "the swallowed x never reached the edit";
    // Typing set Modified; the SetText that follows must reset it.
    EXPECT_TRUE(edit.Modified());
    edit.SetText("2.50");
    EXPECT_FALSE(edit.Modified());
}

TEST(CheckAndRadio, ClickOnEveryChangeAlsoByCode)
{
    QWidget group;
    auto* check = new TCheckBox(&group);
    QSignalSpy checkClicks(check, &TCheckBox::Click);
    // Checking by code raises Click once.
    check->SetChecked(true);
    check->SetChecked(true);
    EXPECT_EQ(checkClicks.count(), 1) << "setting the same state is no change";

    auto* perspective = new TRadioButton(&group);
    auto* orthographic = new TRadioButton(&group);
    QSignalSpy perspectiveClicks(perspective, &TRadioButton::Click);
    QSignalSpy orthographicClicks(orthographic, &TRadioButton::Click);
    // Sharing one parent makes the two radios an exclusive group: checking orthographic unchecks
    // perspective, and each check by code raised one Click.
    perspective->SetChecked(true);
    orthographic->SetChecked(true);
    EXPECT_FALSE(perspective->Checked()) << "checking one unchecks the other";
    EXPECT_EQ(perspectiveClicks.count(), 1);
    EXPECT_EQ(orthographicClicks.count(), 1);
    // Code may uncheck the only checked radio, leaving the group with none.
    orthographic->SetChecked(false);
    EXPECT_FALSE(perspective->Checked() || orthographic->Checked()) << "code may leave the group unchecked";
    EXPECT_EQ(orthographicClicks.count(), 1) << "unchecking reports nothing";

    // The first click checks perspective and adds one Click, making 2. The second, on an already
    // checked radio, changes nothing and adds none.
    perspective->click();
    perspective->click();
    EXPECT_TRUE(perspective->Checked()) << "a click never unchecks";
    EXPECT_EQ(perspectiveClicks.count(), 2);
}

// Two radio buttons as a dialog groups them: the arrow keys move the check and the focus within
// the group, and the accessibility interface reports radio buttons.
TEST(CheckAndRadio, ArrowKeysMoveWithinARadioGroupWhichReadsAsRadioButtons)
{
    TForm form;
    auto* perspective = new TRadioButton(&form);
    perspective->SetCaption("&Perspective");
    // Stacked one above the other, as radios stand in a dialog group.
    perspective->setGeometry(16, 10, 130, 17);
    auto* orthographic = new TRadioButton(&form);
    orthographic->SetCaption("Ort&hographic");
    orthographic->setGeometry(16, 28, 130, 17);
    QSignalSpy orthographicClicks(orthographic, &TRadioButton::Click);
    perspective->SetChecked(true);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    perspective->setFocus(Qt::TabFocusReason);
    // Down moves both the focus and the check to orthographic, and counts as one Click.
    QTest::keyClick(perspective, Qt::Key_Down);
    EXPECT_TRUE(orthographic->hasFocus());
    EXPECT_TRUE(orthographic->Checked());
    EXPECT_FALSE(perspective->Checked());
    EXPECT_EQ(orthographicClicks.count(), 1);
    QTest::keyClick(orthographic, Qt::Key_Up);
    EXPECT_TRUE(perspective->hasFocus());
    EXPECT_TRUE(perspective->Checked());
    EXPECT_FALSE(orthographic->Checked());

    for (TRadioButton* radio : {perspective, orthographic}) {
        // Each radio's role is read through Qt's accessibility interface and must be RadioButton.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(radio);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->role(), QAccessible::RadioButton) << radio->text().toStdString();
    }
}

TEST(UpDown, ReportsOnlyWhenThePositionMoves)
{
    TUpDown updown;
    // The range is 0 to 2, starting at 0. The down click does nothing, the up click gives 1, the
    // first Up key gives 2, and the second does nothing at the top. Press(btPrev) then gives 1,
    // producing three reports.
    updown.SetRange(0, 2);
    std::vector<TUDBtnType> presses;
    QObject::connect(&updown, &TUpDown::Click, [&](QObject*, TUDBtnType b) { presses.push_back(b); });
    updown.DownButton()->click();  // at the bottom already
    updown.UpButton()->click();
    updown.show();
    QTest::keyClick(&updown, Qt::Key_Up);
    QTest::keyClick(&updown, Qt::Key_Up);  // at the top already
    // Press drives a button from code and reports like a real press, moving the position from 2 to
    // 1.
    updown.Press(TUDBtnType::btPrev);
    EXPECT_EQ(presses, (std::vector<TUDBtnType>{TUDBtnType::btNext, TUDBtnType::btNext, TUDBtnType::btPrev}));
    EXPECT_EQ(updown.Position(), 1);
}

TEST(Form, EscPressesTheCancelButtonAndEventsFollowTheModalShowing)
{
    TForm owner;  // the window active before the dialog, active again after it
    owner.show();
    owner.activateWindow();
    // The owner is made active first so the test can check afterwards that activation returns to
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    TForm form;
    auto* ok = new TButton(&form);
    auto* cancel = new TButton(&form);
    // Marks this as the button that Esc presses, from any control on the form.
    cancel->SetCancel(true);
    auto* edit = new TEdit(&form);
    auto* combo = new TComboBox(&form);
    combo->AddItem("ON");
    auto* list = new TListBox(&form);
    std::vector<std::string> events;
    // OnActivate must be called with the form itself as sender.
    form.OnActivate = [&](QObject* sender) {
        EXPECT_EQ(sender, &form);
        events.push_back("activate");
    };
    form.OnHide = [&](QObject*) { events.push_back("hide"); };
    QObject::connect(ok, &TButton::Click, [&] { events.push_back("ok"); });
    QObject::connect(cancel, &TButton::Click, [&] {
        events.push_back("cancel");
        form.SetModalResult(mrCancel);
    });

    // ShowModal runs its own loop, so the key presses are queued with a zero timer to run inside
    // it once the dialog is up. All three are sent within one callback, before the loop can end,
    // so each one presses Cancel.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        for (QWidget* focus : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(list)})
            QTest::keyClick(focus, Qt::Key_Escape);
    });
    // The result is the mrCancel set by the Cancel handler.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // Every Esc pressed Cancel; the first one ended the showing.
    EXPECT_EQ(events, (std::vector<std::string>{"activate", "cancel", "cancel", "cancel", "hide"}));
    // Once the modal showing ends, activation must go back to the window that was active before
    // it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
}

}  // namespace
