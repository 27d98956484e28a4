// Every control on the dialog's pages is named to the accessibility interface by its caption or
// shows its value there.
#include "setup_fixture.h"

#include "platform/ui/bevel.h"

#include <QAccessible>

namespace {

TEST_F(SetupFormTest, EveryControlOfTheFourPagesHasANameOrAValue)
{
    // Each page is made current in turn, and only its direct children are checked, so parts inside
    // a composite control are not queried on their own.
    Open();
    int controls = 0;
    for (int p = 0; p < Form->PageControl->PageCount(); ++p) {
        TTabSheet* page = Form->PageControl->Pages(p);
        Form->PageControl->SetActivePage(page);
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<TBevel*>(control)) continue;  // a drawn frame, no control
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
            // A control with no accessible interface ends the test and is named in the failure
            // message.
            ASSERT_TRUE(a) << control->objectName().toStdString();
            const QString name = a->text(QAccessible::Name);
            const QString value = a->text(QAccessible::Value);
            // Either text is enough: a label or button is named by its caption, while a combo may
            // only show its value.
            EXPECT_FALSE(name.trimmed().isEmpty() && value.trimmed().isEmpty())
                << page->Caption().toStdString() << ": " << control->objectName().toStdString();
            ++controls;
        }
    }
    // The floor of 60 keeps the test from passing when the loop reached no controls.
    EXPECT_GE(controls, 60) << "the pages' controls were reached";
}

TEST_F(SetupFormTest, RadioButtonsReadAsRadioButtons)
{
    Open();
    for (TRadioButton* radio : {Form->rbMono, Form->rbRGB, Form->rbPerspective, Form->rbOrthographic}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(radio);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::RadioButton) << radio->objectName().toStdString();
    }
}

}  // namespace
