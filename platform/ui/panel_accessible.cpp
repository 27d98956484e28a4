// Accessibility of TPanel: a panel that acts as a button is a push button named by its caption,
// with a press action that clicks it; any other panel keeps the plain widget's role.

#include "platform/ui/panel.h"
#include "platform/ui/panel_accessible.h"
#include "platform/ui/accessible_factory.h"

#include <QAccessibleWidget>

namespace {

class TPanelAccessible : public QAccessibleWidget {
public:
    explicit TPanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

    TPanel* Panel() const { return static_cast<TPanel*>(widget()); }

    QAccessible::Role role() const override
    {
        return Panel()->ActsAsButton() ? QAccessible::Button : QAccessibleWidget::role();
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Panel()->ActsAsButton() && Panel()->isEnabled()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && Panel()->ActsAsButton())
            Panel()->PerformClick();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

}  // namespace

void InstallPanelAccessibility()
{
    InstallAccessibleFactory<TPanel, TPanelAccessible>();
}
