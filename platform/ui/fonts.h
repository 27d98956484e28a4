#pragma once
// Fonts given as the forms give them: a family and a height, negative for a pixel height.
// The forms are laid out for Liberation Sans, which keeps the widths of the small sans face
// they were drawn for; the program carries it (a resource, with its licence text beside it) and
// uses it whatever fonts the system has, so that every caption fits on every machine.

#include <QFont>
#include <QString>

// The family the forms are laid out for.
inline const QString kFormFontFamily = QStringLiteral("Liberation Sans");

// The carried family first, then `family`. The carried faces are registered with Qt at the first
// call (a Qt application must exist by then).
QFont MakeFont(const QString& family, int height, bool bold = false, bool italic = false);

// Registers the carried faces with Qt once; true when they are there to use.
bool RegisterFormFont();
