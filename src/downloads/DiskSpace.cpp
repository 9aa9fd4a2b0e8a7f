#include "downloads/DiskSpace.h"
#include "base/LauncherFolder.h"

#include "base/ByteCount.h"
#include "base/SetupError.h"
#include "downloads/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace DiskSpace {

namespace {

bool isWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + '/');
}

// The folder the user knows: the launcher folder for anything inside it, with the home folder as "~".
QString shownFolder(const QString& path)
{
    const QString root = LauncherFolder::root();
    const QString folder = isWithin(QDir::cleanPath(path), root) ? root : QDir::cleanPath(path);
    const QString home = QDir::cleanPath(QDir::homePath());
    return isWithin(folder, home) ? QStringLiteral("~") + folder.mid(home.size()) : folder;
}

QString amounts(std::optional<qint64> needed, std::optional<qint64> free, bool neededIsLowerBound)
{
    QStringList parts;
    if (needed)
        parts << (neededIsLowerBound ? QStringLiteral("more than ") : QString()) + ByteCount::format(*needed)
                + QStringLiteral(" needed");
    if (free)
        parts << ByteCount::format(*free) + QStringLiteral(" free");
    return parts.isEmpty() ? QString() : QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

} // namespace

std::optional<qint64> freeBytes(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    while (!FileSystem::occupied(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    // Asked of the file system itself: the mount table that QStorageInfo consults is missing in a chroot or a
    // container without "/" in it.
    struct statvfs disk = {};
    if (::statvfs(QFile::encodeName(existing).constData(), &disk) != 0)
        return std::nullopt;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

QString shortage(std::optional<qint64> needed, std::optional<qint64> free, const QString& path, bool neededIsLowerBound)
{
    return QStringLiteral("Not enough free disk space%1 on the disk of %2.")
        .arg(amounts(needed, free, neededIsLowerBound), shownFolder(path));
}

void require(qint64 needed, const QString& path)
{
    const std::optional<qint64> free = freeBytes(path);
    if (free && *free < needed)
        throw SetupError(shortage(needed, free, path));
}

} // namespace DiskSpace
