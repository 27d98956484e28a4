/*
 * Splits name=value lines at their first "=" and matches names without regard to case, scanning
 * from the top so that the first match wins.
 */
#include "platform/ui/name_values.h"

QString NameOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

QString ValueOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // For "a=b=c" the value is "b=c"; for "a=" it is empty.
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int IndexOfName(const QStringList& lines, const QString& name)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line without "=" has no name to match.
        if (lines[i].indexOf(QLatin1Char('=')) < 0) continue;
        if (NameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

QString ValueOfName(const QStringList& lines, const QString& name)
{
    const int index = IndexOfName(lines, name);
    return index < 0 ? QString() : ValueOf(lines[index]);
}
