#pragma once
// The class library's one-line edit over Qt's own: its text, a Modified flag that user typing
// sets and that setting the text by code clears, and a key-press report for each typed
// character (Enter gives 13, Backspace 8) before the edit takes it; a handler that sets the
// character to 0 swallows it.

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    // Clears Modified.
    void SetText(const QString& text) { setText(text); }
    bool Modified() const { return isModified(); }
    void SetModified(bool modified) { setModified(modified); }

signals:
    void KeyPress(QObject* Sender, char& Key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
