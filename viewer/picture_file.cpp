#include "viewer/picture_file.h"

#include "viewer/png_encoding.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The partial file's name while it is written (a signal handler reads it, so it lives in a
// fixed buffer and is published with an atomic flag).
char PendingName[4096];
std::atomic<bool> Pending { false };

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

void RemovePendingPictureFile()
{
    if (Pending.exchange(false)) unlink(PendingName);
}

bool WritePictureFile(const QImage& picture, const QString& path, QString* reason)
{
    const QFileInfo target(path);
    if (target.isDir()) {
        *reason = QStringLiteral("it is a folder");
        return false;
    }
    // Hidden beside the target: the same file system, so the rename is one step.
    const QByteArray pattern
        = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (pattern.size() >= static_cast<qsizetype>(sizeof(PendingName))) {
        *reason = SystemReason(ENAMETOOLONG);
        return false;
    }
    std::memcpy(PendingName, pattern.constData(), static_cast<std::size_t>(pattern.size()) + 1);
    const int descriptor = mkstemp(PendingName);
    if (descriptor < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    Pending = true;
    bool written = false;
    const QByteArray bytes = EncodePng(picture);
    if (bytes.isEmpty()) {
        *reason = QStringLiteral("the picture could not be encoded");
    } else {
        written = true;
        for (qsizetype done = 0; written && done < bytes.size();) {
            const ssize_t count = write(descriptor, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
            if (count > 0)
                done += count;
            else if (count < 0 && errno == EINTR)
                continue;
            else {
                written = false;
                *reason = SystemReason(count < 0 ? errno : ENOSPC);
            }
        }
    }
    if (close(descriptor) != 0 && written) {
        written = false;
        *reason = SystemReason(errno);
    }
    // mkstemp makes the file readable by its owner only; a picture is as readable as any new file.
    const mode_t mask = umask(0);
    umask(mask);
    if (written && chmod(PendingName, 0666 & ~mask) != 0) {
        written = false;
        *reason = SystemReason(errno);
    }
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    if (written && std::rename(PendingName, finalName.constData()) != 0) {
        written = false;
        *reason = SystemReason(errno);
    }
    if (written)
        Pending = false;
    else
        RemovePendingPictureFile();
    return written;
}
