#pragma once
// Lines of the form name "=" value, as the class library's string lists read them: the name is
// everything before the first "=", the value everything after it; names compare without regard
// to case, and a look-up takes the first line whose name matches.

#include <QString>
#include <QStringList>

// The name part of `line` (the whole line when it has no "=").
QString NameOf(const QString& line);
// The value part of `line` (empty when it has no "=").
QString ValueOf(const QString& line);
// Index of the first line named `name`, or -1.
int IndexOfName(const QStringList& lines, const QString& name);
// The value of the first line named `name`; empty when there is none.
QString ValueOfName(const QStringList& lines, const QString& name);
