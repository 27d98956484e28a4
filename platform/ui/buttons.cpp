#include "platform/ui/buttons.h"

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // Enter on the focused button presses it, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { emit Click(this); });
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(this); });
}

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent)
{
    // The buttons beside it form its group (Qt's auto-exclusive group): a check moves within it,
    // the arrow keys move the check, and the accessibility interface reports radio buttons.
    setAutoExclusive(true);
    connect(this, &QRadioButton::toggled, this, &TRadioButton::Toggled);
}

void TRadioButton::nextCheckState()
{
    if (!isChecked()) setChecked(true);
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked || !isChecked()) {
        setChecked(checked);
        return;
    }
    // An auto-exclusive group keeps its checked button; code may leave the group unchecked.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void TRadioButton::Toggled(bool checked)
{
    if (!checked) return;
    // The others go unchecked before the click is reported, so that its handler reads the
    // group's new state.
    if (QWidget* group = parentWidget())
        for (auto* sibling : group->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly))
            if (sibling != this) sibling->setChecked(false);
    emit Click(this);
}
