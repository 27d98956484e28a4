// The game form as a screen reader sees it: "Start New Game" is a push button that starts a new
// game, every picture button is described by its hint, and none of the game's buttons and panels
// takes the keyboard focus, which stays with the game's keys.
#include "game_form_fixture.h"

#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"

#include <QAccessible>

namespace {

using GameAccessibility = GameFormTest;

TEST_F(GameAccessibility, StartNewGameIsAPushButtonWhosePressStartsANewGame)
{
    StartPlay();
    Click(4);
    ASSERT_EQ(Form->Moves.size(), 1u);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Form->paStartNew);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->role(), QAccessible::Button);
    EXPECT_EQ(access->text(QAccessible::Name), "Start New Game");
    QAccessibleActionInterface* actions = access->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Form->Playing) << "a new game is being seeded";
    EXPECT_TRUE(Form->Moves.empty());
}

TEST_F(GameAccessibility, PictureButtonsAreDescribedAndNoControlTakesTheFocus)
{
    int buttons = 0;
    for (TSpeedButton* button : Form->findChildren<TSpeedButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->role(), QAccessible::Button);
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty());
        const QString description = access->text(QAccessible::Description);
        if (button->Hint().isEmpty())
            EXPECT_FALSE(description.isEmpty());
        else
            EXPECT_EQ(description, button->Hint());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        ++buttons;
    }
    EXPECT_EQ(buttons, 16);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form->sbAbout)->text(QAccessible::Description), "About");
    for (TPanel* panel : Form->findChildren<TPanel*>()) EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus) << panel->objectName().toStdString();
}

}  // namespace
