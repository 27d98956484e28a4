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
    // The group is kept here, so that code can leave a whole group unchecked.
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, &TRadioButton::Toggled);
}

void TRadioButton::nextCheckState()
{
    if (!isChecked()) setChecked(true);
}

void TRadioButton::Toggled(bool checked)
{
    if (!checked) return;
    if (QWidget* group = parentWidget())
        for (auto* sibling : group->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly))
            if (sibling != this) sibling->setChecked(false);
    emit Click(this);
}
