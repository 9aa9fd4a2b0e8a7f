#pragma once

#include <QString>
#include <QtGlobal>

// The room left on the disk that downloads and unpacking write to, and the sentence the user reads when it is short.
namespace DiskSpace {

// The bytes that may still be written on the disk holding `path`, or its nearest existing folder above it.
qint64 freeBytes(const QString& path);

// "Not enough free disk space: 1.2 GB needed, 300 MB free on the disk of ~/.local/share/Tarvel." A path inside the
// launcher folder is named by the launcher folder, the home folder is shown as "~". When only a lower bound of what
// is needed is known, it reads "more than 1.2 GB needed".
QString shortage(qint64 needed, qint64 free, const QString& path, bool neededIsLowerBound = false);

// Throws SetupError with the sentence above when the disk holding `path` has less than `needed` bytes free.
void require(qint64 needed, const QString& path);

} // namespace DiskSpace
