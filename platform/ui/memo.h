#pragma once
// The class library's multi-line text over Qt's plain text edit: its text as lines, set by code
// or typed by the user unless it is read-only, without word wrap when asked (long lines scroll
// sideways), and a background colour of its own.

#include <QPlainTextEdit>
#include <QStringList>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // One entry per line; none for an empty memo.
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    void SetReadOnly(bool readOnly);
    void SetWordWrap(bool wordWrap);
    // Paints the text area in `color`.
    void SetColor(const QColor& color);
};
