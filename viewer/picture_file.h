#pragma once
// Writing a picture as a PNG file that appears whole or not at all, as the project writes every
// file (ReplaceFileAtomically: written without a name where the file system allows it, so that
// nothing is left when the program ends halfway, and renamed onto the target; a symbolic link
// is followed and stays a link).

#include <QImage>
#include <QString>

// True when written; otherwise reason says why (in the system's words where it gave some).
bool WritePictureFile(const QImage& picture, const QString& path, QString* reason);
