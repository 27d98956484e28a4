#pragma once
// Writing a picture as a PNG file so that the file appears whole or not at all: it is written
// to a new file beside the target and renamed onto it only once complete; a failed write
// leaves nothing behind. While a write is under way, RemovePendingPictureFile removes the
// partial file; it is safe to call from a signal handler (a time limit that ends the program).

#include <QImage>
#include <QString>

// True when written; otherwise reason says why (in the system's words where it gave some).
bool WritePictureFile(const QImage& picture, const QString& path, QString* reason);

// Removes the file being written, if any. Async-signal-safe.
void RemovePendingPictureFile();
