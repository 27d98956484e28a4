/*
 * Encodes the picture as PNG in memory and hands the bytes to ReplaceFileAtomically, turning each
 * way it can fail into a reason for the caller.
 */
#include "viewer/picture_file.h"

#include "platform/sys/file_replace.h"
#include "viewer/png_encoding.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string_view>

bool WritePictureFile(const QImage& picture, const QString& path, QString* reason)
{
    if (QFileInfo(path).isDir()) {
        *reason = QStringLiteral("it is a folder");
        return false;
    }
    const QByteArray bytes = EncodePng(picture);
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("the picture could not be encoded");
        return false;
    }
    // Cleared so that a failure that sets no errno is reported as EIO, not with a value left over
    // from an earlier call.
    errno = 0;
    if (ReplaceFileAtomically(QFile::encodeName(path).toStdString(),
                              std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO));
    return false;
}
