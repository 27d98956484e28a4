#pragma once
// Textures of a scene file, for the loader's texture callback: each name the file gives is
// looked for beside the file without regard to case (files made on other systems mix cases
// and carry their own folders), and beside the file a link to it leads to; it is read with
// Qt's image readers (PNG, JPEG, BMP, TGA and the other formats the installed plugins read) and
// made into a texture. A name that gives no texture is counted, as not found (no file of that
// name) or as unreadable (a file that is empty, truncated or no picture, or a folder of that
// name), with the reason; its faces keep their material colour.

#include "platform/rm/interface/rm.h"

#include <QDir>
#include <QString>
#include <QStringList>

class QImageReader;

class TTextureFinder {
public:
    // Textures are made through rm (not owned) and looked for in the folders in turn.
    TTextureFinder(IDirect3DRM* rm, const QStringList& sceneDirectories);
    // The folders where the textures of the scene file at path are looked for: the file's own,
    // then, when a symbolic link leads to the file, the folder of the file it leads to.
    static QStringList SceneDirectories(const QString& path);

    // D3DRMLOADTEXTURECALLBACK with the finder as arg: S_OK with a new texture, or
    // D3DRMERR_FILENOTFOUND / D3DRMERR_BADFILE (the name is then counted as missing).
    static HRESULT Callback(char* name, void* arg, IDirect3DRMTexture** texture);

    // The names for which no file was found, in the order asked.
    const QStringList& Missing() const { return FMissing; }
    // The names found but not readable, each as "name: why" ("wall.png: the file is empty"), in
    // the order asked.
    const QStringList& Unreadable() const { return FUnreadable; }

    // The file that a texture name stands for in the directory, or "" when there is none: the
    // name's path below the directory, each part matched without regard to case (an exact
    // match first), then the name's last part alone. '\' separates parts like '/'.
    static QString FindBeside(const QDir& directory, const QString& name);

private:
    // The texture for name, or a failure with why (empty when the name was not found).
    HRESULT MakeTexture(const QString& name, IDirect3DRMTexture** texture, QString* why);
    // Why the file at path gives no picture.
    static QString UnreadableReason(const QString& path, const QImageReader& reader);

    IDirect3DRM* FRM;
    QList<QDir> FDirectories;
    QStringList FMissing;
    QStringList FUnreadable;
};
