// The dialog by keyboard and mouse wheel: the page keys from every control, the arrow keys within
// a radio group, the wheel only for the combo box with the focus, and a visible mark on every
// control that takes the focus.
#include "setup_fixture.h"

#include "platform/ui/up_down.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QWheelEvent>

#include <vector>

namespace {

class SetupKeyboardTest : public SetupFormTest {
protected:
    // Opens the dialog as the active window, as the game does, so that its keys reach it.
    void OpenActive()
    {
        Open();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    // The controls of a page that take the focus by the keyboard, in the order they were made.
    static std::vector<QWidget*> FocusableControls(QWidget* page)
    {
        std::vector<QWidget*> controls;
        for (QWidget* control : page->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && !control->focusProxy() &&
                control->isVisibleTo(page))
                controls.push_back(control);
        return controls;
    }

    static std::string Name(QWidget* control)
    {
        return (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                : control->objectName()).toStdString();
    }
};

TEST_F(SetupKeyboardTest, CtrlTabAndCtrlShiftTabTurnThePagesFromEveryControl)
{
    OpenActive();
    TPageControl* pages = Form->PageControl;
    const int count = pages->PageCount();
    int controls = 0;
    for (int p = 0; p < count; ++p) {
        pages->setCurrentIndex(p);
        for (QWidget* control : FocusableControls(pages->Pages(p))) {
            SCOPED_TRACE(pages->Pages(p)->Caption().toStdString() + ": " + Name(control));
            pages->setCurrentIndex(p);
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
            QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(pages->currentIndex(), (p + 1) % count) << "Ctrl+Tab";
            pages->setCurrentIndex(p);
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(pages->currentIndex(), (p + count - 1) % count) << "Ctrl+Shift+Tab";
            ++controls;
        }
    }
    EXPECT_GE(controls, 20) << "the pages' controls were reached";
}

TEST_F(SetupKeyboardTest, ArrowKeysMoveBetweenPerspectiveAndOrthographic)
{
    Left->IRMVport->SetProjection(D3DRMPROJECT_PERSPECTIVE);
    OpenActive();
    Form->PageControl->SetActivePage(Form->tsRMViewports);
    Form->rbPerspective->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form->rbPerspective, Qt::Key_Down);
    EXPECT_TRUE(Form->rbOrthographic->hasFocus());
    EXPECT_TRUE(Form->rbOrthographic->Checked());
    EXPECT_FALSE(Form->rbPerspective->Checked());
    EXPECT_EQ(Left->IRMVport->GetProjection(), D3DRMPROJECT_ORTHOGRAPHIC);
    QTest::keyClick(Form->rbOrthographic, Qt::Key_Up);
    EXPECT_TRUE(Form->rbPerspective->hasFocus());
    EXPECT_EQ(Left->IRMVport->GetProjection(), D3DRMPROJECT_PERSPECTIVE);
}

TEST_F(SetupKeyboardTest, TheWheelChangesOnlyTheComboBoxWithTheFocus)
{
    OpenActive();
    Form->ShadeCombo->setFocus(Qt::TabFocusReason);
    const D3DRMRENDERQUALITY quality = Device()->GetQuality();
    const QString chosen = Selected(Form->QualityCombo);
    const QPointF at(Form->QualityCombo->width() / 2.0, Form->QualityCombo->height() / 2.0);
    QWheelEvent wheel(at, Form->QualityCombo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form->QualityCombo, &wheel);
    EXPECT_EQ(Device()->GetQuality(), quality);
    EXPECT_EQ(Selected(Form->QualityCombo), chosen);
    EXPECT_FALSE(Form->btnOk->isEnabled());
    EXPECT_TRUE(Form->ShadeCombo->hasFocus()) << "the wheel took the focus";
}

// A control that takes the focus by the keyboard looks different with it: its area (and a few
// pixels round it) changes when the focus comes to it with Tab.
TEST_F(SetupKeyboardTest, EveryControlThatTakesTheFocusShowsIt)
{
    OpenActive();
    // The state of a window in which the focus has been moved with Tab (styles draw their focus
    // marks for the keyboard's focus).
    Form->setAttribute(Qt::WA_KeyboardFocusChange);
    TPageControl* pages = Form->PageControl;
    int controls = 0;
    for (int p = 0; p < pages->PageCount(); ++p) {
        pages->setCurrentIndex(p);
        std::vector<QWidget*> focusable = FocusableControls(pages->Pages(p));
        focusable.push_back(Form->btnCancel);
        focusable.push_back(pages->tabBar());
        for (QWidget* control : focusable) {
            SCOPED_TRACE(pages->Pages(p)->Caption().toStdString() + ": " + Name(control));
            const QRect area = QRect(control->mapTo(Form.get(), QPoint(0, 0)), control->size()).adjusted(-3, -3, 3, 3);
            // The focus elsewhere, away from the area.
            QWidget* elsewhere = control == Form->btnCancel ? static_cast<QWidget*>(Form->btnOk) : Form->btnCancel;
            if (!elsewhere->isEnabled()) elsewhere = pages->tabBar();
            elsewhere->setFocus(Qt::TabFocusReason);
            const QImage without = Form->grab(area).toImage();
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
            const QImage with = Form->grab(area).toImage();
            EXPECT_NE(with, without) << "no focus mark";
            ++controls;
        }
    }
    EXPECT_GE(controls, 20);
}

}  // namespace
