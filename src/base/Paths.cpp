#include "base/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace Paths {

namespace {

// The space an entry occupies on disk, which for a sparse file is less than its length.
// Folders count nothing of their own; an entry that cannot be examined counts nothing.
qint64 entrySize(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return 0;
    return qint64(status.st_blocks) * 512;
}

} // namespace

QString userDataFolder(const QString& reported, const QString& home, const HostPlatform& platform)
{
    if (!reported.isEmpty() && QDir::isAbsolutePath(reported))
        return QDir::cleanPath(reported);
    return QDir::cleanPath(home + '/' + platform.defaultDataFolder());
}

QString userDataFolder()
{
    return userDataFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QDir::homePath(),
                          HostPlatform::current());
}

qint64 folderSize(const QString& folder)
{
    // Without FollowSymlinks the walk lists a link to a folder but does not enter it; System keeps dangling links.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    qint64 total = 0;
    while (walk.hasNext())
        total += entrySize(walk.next());
    return total;
}

} // namespace Paths
