#pragma once
// Stepping through the scene files of a folder: the files named *.x (in any case) sorted by
// name without regard to case.

#include <QString>
#include <QStringList>

// The scene files of the folder that holds path, as full paths, in order.
QStringList SceneFilesBeside(const QString& path);

// The scene file step places after path (before it for a negative step) among those of its
// folder; a path that is not among them (deleted, or no scene file) stands where its name
// would sort. "" when there is none that far.
QString SteppedSceneFile(const QString& path, int step);
