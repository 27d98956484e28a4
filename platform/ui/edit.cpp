#include "platform/ui/edit.h"

#include <QKeyEvent>

namespace {

// The character a key press types, 0 for none (Esc belongs to the form's cancel button).
char TypedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 0;
    default: break;
    }
    const QString text = event.text();
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() > 126) return 0;
    return static_cast<char>(text[0].unicode());
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    char key = TypedCharacter(*event);
    if (key != 0) {
        emit KeyPress(this, key);
        if (key == 0) return;  // swallowed
    }
    QLineEdit::keyPressEvent(event);
}
