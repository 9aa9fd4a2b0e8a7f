#include "downloads/DiskSpace.h"

#include "downloads/ByteCount.h"
#include "downloads/Paths.h"
#include "processes/SetupError.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <limits>

namespace DiskSpace {

namespace {

bool isWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + '/');
}

// The folder the user knows: the launcher folder for anything inside it, with the home folder as "~".
QString shownFolder(const QString& path)
{
    const QString root = Paths::root();
    const QString folder = isWithin(QDir::cleanPath(path), root) ? root : QDir::cleanPath(path);
    const QString home = QDir::cleanPath(QDir::homePath());
    return isWithin(folder, home) ? QStringLiteral("~") + folder.mid(home.size()) : folder;
}

} // namespace

qint64 freeBytes(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    // A disk that cannot be examined is not taken for a full one.
    return storage.isValid() ? storage.bytesAvailable() : std::numeric_limits<qint64>::max();
}

QString shortage(qint64 needed, qint64 free, const QString& path, bool neededIsLowerBound)
{
    return QStringLiteral("Not enough free disk space: %1%2 needed, %3 free on the disk of %4.")
        .arg(neededIsLowerBound ? QStringLiteral("more than ") : QString(), ByteCount::format(needed),
             ByteCount::format(free), shownFolder(path));
}

void require(qint64 needed, const QString& path)
{
    const qint64 free = freeBytes(path);
    if (free < needed)
        throw SetupError(shortage(needed, free, path));
}

} // namespace DiskSpace
