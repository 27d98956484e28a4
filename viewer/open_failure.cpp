/*
 * Joins the file name and reason into one two-line message.
 */
#include "viewer/open_failure.h"

QString OpenFailureText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("%1 cannot be opened:\n%2").arg(fileName, reason);
}
