#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The room left on the disk that downloads and unpacking write to, and the sentence the user reads when it is short.
namespace DiskSpace {

// The bytes that may still be written on the disk holding `path`, or its nearest existing entry above it. Nothing
// when that disk cannot be examined: an unknown amount is never taken for a number.
std::optional<qint64> freeBytes(const QString& path);

// "Not enough free disk space: 1.2 GB needed, 300 MB free on the disk of ~/.local/share/Tarvel." A path inside the
// launcher folder is named by the launcher folder, the home folder is shown as "~". When only a lower bound of what
// is needed is known, it reads "more than 1.2 GB needed". An amount that is not known is left out of the sentence.
QString shortage(std::optional<qint64> needed, std::optional<qint64> free, const QString& path,
                 bool neededIsLowerBound = false);

// Throws SetupError with the sentence above when the disk holding `path` has less than `needed` bytes free. Nothing
// is checked when the disk cannot be examined.
void require(qint64 needed, const QString& path);

} // namespace DiskSpace
