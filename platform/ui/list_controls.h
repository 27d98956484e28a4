#pragma once
// The class library's drop-down list and list box over Qt's own: fixed item texts, each item
// may carry a pointer (not owned), a selected index that code sets without a click, and a click
// reported when the user chooses an item (mouse or keyboard). Text look-ups ignore case.

#include "platform/ui/key_codes.h"

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

// A drop-down list that takes no typed text. The mouse wheel changes its choice only while it
// has the focus (a wheel turned over it scrolls past it otherwise); a wheel turn does not give
// it the focus.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text, void* object = nullptr);
    void SetItems(const QStringList& texts);
    void Clear() { clear(); }
    int Count() const { return count(); }
    QString ItemText(int index) const { return itemText(index); }
    QStringList Items() const;
    void* Objects(int index) const;
    // Index of the first item equal to `text` ignoring case, or -1.
    int IndexOf(const QString& text) const;
    // -1 when none is selected.
    int ItemIndex() const { return currentIndex(); }
    // Raises no click; -1 (or an index out of range) selects nothing.
    void SetItemIndex(int index);

signals:
    void Click(QObject* Sender);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// A list box with single selection. Without a name of its own it is named, for the
// accessibility interface, by the caption of the label that has it as buddy. With the focus and
// no item to mark (empty, or none selected) it shows the focus around its area.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    void AddItem(const QString& text, void* object = nullptr);
    void Clear();
    void Delete(int index);
    int Count() const { return count(); }
    QStringList Items() const;
    void* Objects(int index) const;
    int ItemIndex() const { return currentRow(); }
    // Raises no click; -1 (or an index out of range) selects nothing.
    void SetItemIndex(int index);

    // The items read as name=value lines (see name_values.h).
    QString Values(const QString& name) const;
    // A value for a name not listed appends "name=value"; otherwise the first line with the name
    // becomes "name=value", or is deleted when the value is empty.
    void SetValues(const QString& name, const QString& value);

signals:
    void Click(QObject* Sender);
    void DblClick(QObject* Sender);
    void KeyDown(QObject* Sender, int Key, TShiftState Shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool FSettingByCode = false;
    bool FRowChangedByPress = false;
};
