#include "platform/ui/memo.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves on to the next control, as in every other dialog control.
    setTabChangesFocus(true);
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }

void TMemo::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    // A read-only text can still be read with the keyboard: caret moves and selection.
    if (readOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetWordWrap(bool wordWrap)
{
    setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
}
