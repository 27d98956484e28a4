/*
 * Tests the form-style widgets against the geometry, signals and accessibility data they produce.
 * SetAlign lays out a parent's aligned children in creation order. Each child takes a strip from
 * the space left by the children before it, and an alClient child takes whatever remains. Layout
 * runs again when an aligned child or its parent is resized. TSpeedButton groups let one button be
 * down per group index. TStatusBar and TPanel expose their texts to the accessibility interface.
 */
#include "platform/ui/align.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/status_bar.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Align, StacksLikeAFormAndRealignsOnResize)
{
    QWidget form;
    form.resize(433, 290);
    // Created first, the status bar takes its strip first: the bottom 19 of 290 pixels, so y =
    // 271.
    auto* status = new TStatusBar(&form);  // bottom-aligned, 19 high
    auto* bottom = new TPanel(&form);
    bottom->resize(10, 35);
    // Stacks above the status bar: 290 - 19 - 35 = 236.
    SetAlign(bottom, TAlign::alBottom);
    auto* right = new TPanel(&form);
    right->resize(33, 10);
    // Takes its 33 pixels off the right of the 433 by 236 area left, so x = 400.
    SetAlign(right, TAlign::alRight);
    auto* view = new QWidget(&form);
    SetAlign(view, TAlign::alClient);
    view->resize(400, 236);
    auto* left = new QWidget(view);
    left->resize(200, 10);
    // Keeps its own width of 200 and gets the view's full height of 236.
    SetAlign(left, TAlign::alLeft);
    auto* splitter = new TPanel(view);
    splitter->resize(5, 10);
    // Aligned left after the left widget, so it starts where that one ends, at x = 200.
    SetAlign(splitter, TAlign::alLeft);
    auto* rest = new QWidget(view);
    // Gets the rest of the view: 400 - 205 = 195 wide, from x = 205.
    SetAlign(rest, TAlign::alClient);

    EXPECT_EQ(status->geometry(), QRect(0, 271, 433, 19));
    EXPECT_EQ(bottom->geometry(), QRect(0, 236, 433, 35));
    EXPECT_EQ(right->geometry(), QRect(400, 0, 33, 236));
    EXPECT_EQ(view->geometry(), QRect(0, 0, 400, 236));
    EXPECT_EQ(splitter->geometry(), QRect(200, 0, 5, 236));
    EXPECT_EQ(rest->geometry(), QRect(205, 0, 195, 236));

    form.show();
    // Narrowing a left-aligned child lays out its parent again: the splitter moves to 120, and the
    // rest widens to 400 - 125 = 275.
    left->resize(120, left->height());  // a new width moves what is aligned after it
    EXPECT_EQ(splitter->geometry(), QRect(120, 0, 5, 236));
    EXPECT_EQ(rest->geometry(), QRect(125, 0, 275, 236));
    // Layout follows the form: right moves to 333 - 33 = 300, heights become 190 - 19 - 35 = 136,
    // and the rest becomes 300 - 125 = 175 wide.
    form.resize(333, 190);
    EXPECT_EQ(right->geometry(), QRect(300, 0, 33, 136));
    EXPECT_EQ(rest->geometry(), QRect(125, 0, 175, 136));
}

TEST(Align, ChildrenOfABevelledPanelSitInsideTheBevel)
{
    TPanel panel;
    panel.resize(204, 87);
    auto* label = new QWidget(&panel);
    label->resize(202, 13);
    SetAlign(label, TAlign::alBottom);
    // The bevel takes one pixel on every side: width 204 - 2 = 202 at x = 1, and the bottom edge
    // at 87 - 1 = 86 puts the label at 86 - 13 = 73.
    EXPECT_EQ(label->geometry(), QRect(1, 73, 202, 13));
}

TEST(SpeedButton, GroupAndAllowAllUpRules)
{
    QWidget parent;
    auto* pause = new TSpeedButton(&parent);
    pause->SetGroupIndex(11);
    pause->SetAllowAllUp(true);
    pause->SetDown(true);
    QSignalSpy clicks(pause, &TSpeedButton::Click);
    // With all-up allowed, clicking a down button raises it and the next click lowers it again;
    // Click is emitted both times.
    pause->click();
    EXPECT_FALSE(pause->Down());
    pause->click();
    EXPECT_TRUE(pause->Down());
    EXPECT_EQ(clicks.count(), 2);

    auto* a = new TSpeedButton(&parent);
    auto* b = new TSpeedButton(&parent);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->click();
    // Pressing b in the same group raises a.
    b->click();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->click();  // without all-up allowed the down button stays down
    EXPECT_TRUE(b->Down());
    // SetDown(false) is refused like the click above while b is its group's only down button.
    b->SetDown(false);
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(pause->Down()) << "another group is untouched";

    auto* plain = new TSpeedButton(&parent);
    plain->SetDown(true);
    // With no group index set, a click releases the button that SetDown lowered.
    plain->click();
    EXPECT_FALSE(plain->Down()) << "a button outside a group never stays down";
    // The default size of a new speed button.
    EXPECT_EQ(plain->size(), QSize(25, 25));
}

TEST(SpeedButton, DisabledGlyphIsGreyAndHintIsTooltip)
{
    TSpeedButton button;
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    button.SetGlyph(glyph);
    button.SetHint("Home");
    // The disabled glyph keeps the glyph's 16 by 16 size; the centre pixel having equal channels
    // shows the red was turned grey.
    const QImage grey = button.DisabledGlyph().toImage();
    ASSERT_EQ(grey.size(), QSize(16, 16));
    const QColor c = grey.pixelColor(8, 8);
    EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue());
    EXPECT_EQ(button.toolTip(), "Home");
}

TEST(StatusBar, TextsReachTheAccessibilityInterface)
{
    QWidget form;
    form.resize(400, 100);
    auto* bar = new TStatusBar(&form);
    bar->AddPanel(TBevelCut::bvRaised, 30, "Step");
    // AddPanel returns the new panel's position; the second panel is made without text and gets
    // "12" through that position.
    const int position = bar->AddPanel(TBevelCut::bvLowered, 50);
    bar->SetPanelText(position, "12");
    // A position with no panel is ignored without error.
    bar->SetPanelText(99, "ignored");
    form.show();

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::StatusBar);
    ASSERT_EQ(access->childCount(), 2);
    EXPECT_EQ(access->child(0)->text(QAccessible::Name), "Step");
    EXPECT_EQ(access->child(1)->text(QAccessible::Name), "12");
    // indexOfChild gives back the position of a child taken from the interface.
    EXPECT_EQ(access->indexOfChild(access->child(1)), 1);

    bar->SetSimpleText("Seeding... press any key to stop");
    // In simple mode the bar shows one child holding the simple text, and the bar's own name is
    // that text.
    bar->SetSimplePanel(true);
    ASSERT_EQ(access->childCount(), 1);
    EXPECT_EQ(access->child(0)->text(QAccessible::Name), "Seeding... press any key to stop");
    EXPECT_EQ(access->text(QAccessible::Name), "Seeding... press any key to stop");
    EXPECT_EQ(bar->PanelText(1), "12") << "panel texts stay while the simple text shows";
}

TEST(Panel, CaptionIsAccessibleAndClickAndMouseUpFire)
{
    TPanel panel;
    panel.resize(100, 30);
    panel.SetCaption("Start New Game");
    panel.show();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&panel)->text(QAccessible::Name), "Start New Game");
    QSignalSpy clicks(&panel, &TPanel::Click);
    QSignalSpy ups(&panel, &TPanel::MouseUp);
    // One left click at (40, 10) gives one Click and one MouseUp.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(ups.count(), 1);
    // Arguments 3 and 4 of MouseUp carry the pointer's x and y in panel coordinates.
    EXPECT_EQ(ups[0][3].toInt(), 40);
    EXPECT_EQ(ups[0][4].toInt(), 10);
}

// A panel that acts as a button ("Start New Game") reads as a push button named by its caption
// whose press action clicks it (not while disabled); a plain panel stays a plain area. Neither
// takes the keyboard focus.
TEST(Panel, ActingAsAButtonItReadsAsAPushButtonThatCanBePressed)
{
    QWidget form;
    auto* button = new TPanel(&form);
    button->SetCaption("Start New Game");
    // Only this panel acts as a button; the plain panel below keeps the default.
    button->SetActsAsButton(true);
    auto* plain = new TPanel(&form);
    plain->SetCaption("paBot");
    form.show();
    QSignalSpy clicks(button, &TPanel::Click);

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->role(), QAccessible::Button);
    EXPECT_EQ(access->text(QAccessible::Name), "Start New Game");
    QAccessibleActionInterface* actions = access->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action emits Click just as a mouse click would.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    button->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1) << "a disabled panel is not pressed";

    QAccessibleInterface* plainAccess = QAccessible::queryAccessibleInterface(plain);
    ASSERT_TRUE(plainAccess);
    EXPECT_NE(plainAccess->role(), QAccessible::Button);
    EXPECT_FALSE(plainAccess->actionInterface() &&
                 plainAccess->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Neither panel takes the keyboard focus, whether it acts as a button or not.
    for (TPanel* panel : {button, plain}) EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
}

}  // namespace
