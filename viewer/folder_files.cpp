#include "viewer/folder_files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool NameBefore(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b; // names that differ only in case keep one order
}

} // namespace

QStringList SceneFilesBeside(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // Name filters match without regard to case unless asked to.
    QStringList names = folder.entryList({ QStringLiteral("*.x") }, QDir::Files | QDir::Readable);
    std::sort(names.begin(), names.end(), NameBefore);
    QStringList paths;
    for (const QString& name : names)
        paths.append(folder.filePath(name));
    return paths;
}

QString SteppedSceneFile(const QString& path, int step)
{
    if (step == 0) return {};
    const QStringList files = SceneFilesBeside(path);
    const QString name = QFileInfo(path).fileName();
    qsizetype at = -1; // the position of path, or where it would sort
    qsizetype before = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString other = QFileInfo(files[i]).fileName();
        if (other == name)
            at = i;
        else if (NameBefore(other, name))
            before = i + 1;
    }
    qsizetype target;
    if (at >= 0)
        target = at + step;
    else
        target = step > 0 ? before + step - 1 : before + step;
    return target >= 0 && target < files.size() ? files[target] : QString();
}
