#pragma once
// What the viewer says when a scene file cannot be opened: its window shows it in a message
// box, the command line writes it to standard error.

#include <QString>

// "<file name> cannot be opened:\n<reason>".
QString OpenFailureText(const QString& fileName, const QString& reason);
