#pragma once
// Dialog buttons of the class library over Qt's own: a push button (its "&" marks the access
// key; a cancel button is pressed by Esc in its form), a check box and a radio button. A check
// box reports a click whenever its state changes, also when code sets it; a radio button
// reports one whenever it becomes checked, by the user or by code, and then unchecks the radio
// buttons beside it (the same parent), which report nothing. Code may uncheck every radio
// button of a group; the user can only check one, with the mouse or with the arrow keys, which
// move the check and the focus to the next button of the group.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Esc pressed anywhere in the form presses this button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel) { FCancel = cancel; }

signals:
    void Click(QObject* Sender);

private:
    bool FCancel = false;
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    // The caption stands left of the box.
    void SetTextLeftOfBox() { setLayoutDirection(Qt::RightToLeft); }

signals:
    void Click(QObject* Sender);
};

class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

signals:
    void Click(QObject* Sender);

protected:
    // A click checks the button; it never unchecks it (also when it stands alone).
    void nextCheckState() override;

private:
    void Toggled(bool checked);
};
