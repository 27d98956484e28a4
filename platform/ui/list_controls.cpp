/*
 * Implements the combo box and list box. Each item's pointer is stored as an integer in the item's
 * data and read back by Objects. Selections made by code raise no Click: the combo box blocks its
 * signals, and the list box sets FSettingByCode, which its currentRowChanged handler checks. The
 * list box also reports a click on the row already selected, using FRowChangedByPress. It takes
 * its accessible name from its buddy label, and it draws a focus frame when no item is current.
 */
#include "platform/ui/list_controls.h"

#include "platform/ui/name_values.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {

// The pointer travels as a quintptr inside a QVariant; PointerOf turns it back, and data that
// holds none, such as an invalid variant, gives null.
QVariant PointerData(void* object) { return QVariant::fromValue(reinterpret_cast<quintptr>(object)); }
void* PointerOf(const QVariant& data) { return reinterpret_cast<void*>(data.value<quintptr>()); }

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus);
    // activated comes only from the user's choice and not from setCurrentIndex, so selections made
    // by code raise no Click.
    connect(this, &QComboBox::activated, this, [this] { emit Click(this); });
}

void TComboBox::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, which then scrolls.
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void TComboBox::AddItem(const QString& text, void* object)
{
    // Signals are blocked so that the change of index caused by adding the first item, and by
    // resetting it below, reaches no handler.
    const QSignalBlocker blocker(this);
    addItem(text, PointerData(object));
    // Adding the first item must not select it.
    if (count() == 1) setCurrentIndex(-1);
}

void TComboBox::SetItems(const QStringList& texts)
{
    clear();
    for (const QString& text : texts) AddItem(text);
}

QStringList TComboBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i) texts << itemText(i);
    return texts;
}

void* TComboBox::Objects(int index) const { return PointerOf(itemData(index)); }

int TComboBox::IndexOf(const QString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker blocker(this);
    // An index out of range, such as 5 with 3 items, becomes -1 and clears the selection.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Set on every row change, so that mousePressEvent can tell whether its press moved the
        // row.
        FRowChangedByPress = true;
        // Row changes made by Clear, Delete or SetItemIndex raise no Click, and neither does a
        // change to no row (-1).
        if (!FSettingByCode && row >= 0) emit Click(this);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(this); });
}

void TListBox::AddItem(const QString& text, void* object)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, PointerData(object));
    addItem(item);
}

void TListBox::Clear()
{
    const QScopedValueRollback byCode(FSettingByCode, true);
    clear();
}

void TListBox::Delete(int index)
{
    // Removing an item can move the current row to another one; the flag keeps that move from
    // raising Click.
    const QScopedValueRollback byCode(FSettingByCode, true);
    delete takeItem(index);
}

QStringList TListBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i) texts << item(i)->text();
    return texts;
}

void* TListBox::Objects(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? PointerOf(it->data(Qt::UserRole)) : nullptr;
}

void TListBox::SetItemIndex(int index)
{
    const QScopedValueRollback byCode(FSettingByCode, true);
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

QString TListBox::Values(const QString& name) const { return ValueOfName(Items(), name); }

void TListBox::SetValues(const QString& name, const QString& value)
{
    const int index = IndexOfName(Items(), name);
    const QString line = name + QLatin1Char('=') + value;
    if (value.isEmpty()) {
        if (index >= 0) Delete(index);
    } else if (index < 0) {
        AddItem(line);
    } else {
        item(index)->setText(line);
    }
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    // KeyDown is raised before the list handles the key, so the current row is still the old one
    // when handlers run.
    emit KeyDown(this, VirtualKey(*event), ShiftStateFromQt(event->modifiers()));
    QListWidget::keyPressEvent(event);
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    // A click on the item already selected is a click too.
    FRowChangedByPress = false;
    QListWidget::mousePressEvent(event);
    // If the press changed the row, Click already came from currentRowChanged; here only a left
    // press on an item that left the row unchanged raises it, and a press on empty space raises
    // none.
    if (!FRowChangedByPress && event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit Click(this);
}

void TListBox::showEvent(QShowEvent* event)
{
    // Qt's item views, unlike its edits and combo boxes, do not take their name from a buddy.
    if (accessibleName().isEmpty() && parentWidget())
        for (const QLabel* label : parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == this) {
                // Mnemonic ampersands are removed, so "&Files" names the list "Files"; the text is
                // copied first because remove changes its string.
                setAccessibleName(QString(label->text()).remove(QLatin1Char('&')));
                break;
            }
    QListWidget::showEvent(event);
}

void TListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // The style marks the focus on the current item; without one the list shows it itself.
    if (!hasFocus() || currentIndex().isValid()) return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inset by one pixel so that the frame stays inside the viewport's edges.
    option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // Repaints so that the focus frame drawn by paintEvent appears or goes with the focus; the
    // same holds when focus leaves.
    viewport()->update();
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}
