#include "viewer/texture_finder.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// The entry of directory named like part: the exact name first, else the first one that
// differs only in case; "" when none.
QString MatchEntry(const QDir& directory, const QString& part, QDir::Filters filters)
{
    if (part == QLatin1String(".") || part == QLatin1String("..")) return part;
    if (QFileInfo::exists(directory.filePath(part))) return part;
    const QStringList entries = directory.entryList(filters | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

// The path below directory whose parts match parts without regard to case, the last part a
// file (or, with folder, a folder); "" when none.
QString MatchPath(QDir directory, const QStringList& parts, bool folder = false)
{
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QString entry = MatchEntry(directory, parts[i], last && !folder ? QDir::Files : QDir::Dirs);
        if (entry.isEmpty()) return {};
        if (last) {
            const QString path = directory.filePath(entry);
            return (folder ? QFileInfo(path).isDir() : QFileInfo(path).isFile()) ? path : QString();
        }
        if (!directory.cd(entry)) return {};
    }
    return {};
}

// The largest texture side the library takes.
constexpr int kMaxTextureSide = 8192;

} // namespace

TTextureFinder::TTextureFinder(IDirect3DRM* rm, const QStringList& sceneDirectories)
    : FRM(rm)
{
    for (const QString& directory : sceneDirectories)
        FDirectories.append(QDir(directory));
}

QStringList TTextureFinder::SceneDirectories(const QString& path)
{
    const QFileInfo file(path);
    QStringList directories { file.absolutePath() };
    const QString target = file.canonicalFilePath(); // every link on the way followed
    if (!target.isEmpty()) {
        const QString targetDirectory = QFileInfo(target).absolutePath();
        if (QFileInfo(targetDirectory) != QFileInfo(directories.first())) directories.append(targetDirectory);
    }
    return directories;
}

namespace {

// FindBeside for a file, or with folder for a folder of that name.
QString FindEntryBeside(const QDir& directory, const QString& name, bool folder)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    if (!path.startsWith(QLatin1Char('/')) && !parts.first().endsWith(QLatin1Char(':'))) {
        const QString below = MatchPath(directory, parts, folder);
        if (!below.isEmpty()) return below;
    }
    return MatchPath(directory, { parts.last() }, folder);
}

} // namespace

QString TTextureFinder::FindBeside(const QDir& directory, const QString& name)
{
    return FindEntryBeside(directory, name, false);
}

HRESULT TTextureFinder::Callback(char* name, void* arg, IDirect3DRMTexture** texture)
{
    auto* finder = static_cast<TTextureFinder*>(arg);
    if (!finder || !name || !texture) return D3DRMERR_BADVALUE;
    *texture = nullptr;
    const QString text = QString::fromUtf8(name);
    QString why;
    const HRESULT hr = finder->MakeTexture(text, texture, &why);
    if (FAILED(hr)) {
        if (why.isEmpty())
            finder->FMissing.append(text);
        else
            finder->FUnreadable.append(QStringLiteral("%1: %2").arg(text, why));
    }
    return hr;
}

QString TTextureFinder::UnreadableReason(const QString& path, const QImageReader& reader)
{
    const QFileInfo file(path);
    if (file.size() == 0) return QStringLiteral("the file is empty");
    if (!file.isReadable()) return QStringLiteral("the file may not be read");
    // Content of a format the readers recognise that still gave no picture was cut short or
    // damaged; other content is no picture they know.
    if (QImageReader::imageFormat(path).isEmpty()) return QStringLiteral("not a picture of a known format");
    return QStringLiteral("the picture is truncated or damaged (%1)").arg(reader.errorString());
}

HRESULT TTextureFinder::MakeTexture(const QString& name, IDirect3DRMTexture** texture, QString* why)
{
    QString path;
    for (const QDir& directory : FDirectories)
        if (!(path = FindBeside(directory, name)).isEmpty()) break;
    if (path.isEmpty()) {
        for (const QDir& directory : FDirectories)
            if (!FindEntryBeside(directory, name, true).isEmpty()) {
                *why = QStringLiteral("it is a folder");
                return D3DRMERR_BADFILE;
            }
        return D3DRMERR_FILENOTFOUND;
    }
    // The reader goes by the name's suffix first, then by the content (TGA has no signature).
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        *why = UnreadableReason(path, reader);
        return D3DRMERR_BADFILE;
    }
    if (!FRM) return D3DRMERR_BADVALUE;
    if (image.width() > kMaxTextureSide || image.height() > kMaxTextureSide)
        image = image.scaled(kMaxTextureSide, kMaxTextureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // 0xAARRGGBB words, rows top to bottom: the library's own layout and default masks.
    image = image.convertToFormat(QImage::Format_ARGB32);
    D3DRMIMAGE pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.depth = 32;
    pixels.rgb = TRUE;
    pixels.bytes_per_line = static_cast<int>(image.bytesPerLine());
    pixels.buffer1 = image.bits();
    const HRESULT hr = FRM->CreateTexture(&pixels, texture);
    if (FAILED(hr)) *why = QStringLiteral("no texture could be made of it");
    return hr;
}
