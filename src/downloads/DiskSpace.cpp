/*
 * Measures the free room on a disk and words the message for a shortage. require() joins the two:
 * it asks freeBytes() and throws the text of shortage() when the room is too small. That text is
 * filled in two steps, the amounts in sentence() and the folder last in shortage().
 */
#include "downloads/DiskSpace.h"
#include "base/LauncherFolder.h"

#include "base/ByteCount.h"
#include "base/SetupError.h"
#include "downloads/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace DiskSpace {

namespace {

bool isWithin(const QString& path, const QString& folder)
{
    // The added slash keeps a mere name prefix out: "/data/ab" is not within "/data/a".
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

QString translated(const char* text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
    // translation and the source text is shown.
    return QCoreApplication::translate("DiskSpace", text);
}

// The sentence with what is known of the amounts; the folder is left as its last "%n".
QString sentence(std::optional<qint64> needed, std::optional<qint64> free, bool neededIsLowerBound)
{
    // Both amounts go in with one arg() call, which leaves %3 as the lowest marker for the folder.
    // Each branch must leave exactly one marker, since shortage() calls arg() once more whatever
    // is known.
    if (needed && free)
        return translated(neededIsLowerBound
                              ? QT_TRANSLATE_NOOP("DiskSpace",
                                                  "Not enough free disk space: more than %1 needed, %2 free on the "
                                                  "disk of %3.")
                              : QT_TRANSLATE_NOOP("DiskSpace",
                                                  "Not enough free disk space: %1 needed, %2 free on the disk of %3."))
            .arg(ByteCount::format(*needed), ByteCount::format(*free));
    if (needed)
        return translated(
                   neededIsLowerBound
                       ? QT_TRANSLATE_NOOP("DiskSpace",
                                           "Not enough free disk space: more than %1 needed on the disk of %2.")
                       : QT_TRANSLATE_NOOP("DiskSpace", "Not enough free disk space: %1 needed on the disk of %2."))
            .arg(ByteCount::format(*needed));
    if (free)
        return translated(QT_TRANSLATE_NOOP("DiskSpace", "Not enough free disk space: %1 free on the disk of %2."))
            .arg(ByteCount::format(*free));
    return translated(QT_TRANSLATE_NOOP("DiskSpace", "Not enough free disk space on the disk of %1."));
}

} // namespace

std::optional<qint64> freeBytes(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    // A download's folder may not exist yet, so this climbs to an entry that does. The root is its
    // own parent, which ends the loop even if nothing was found.
    while (!FileSystem::occupied(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    // Asked of the file system itself: the mount table that QStorageInfo consults is missing in a chroot or a
    // container without "/" in it.
    struct statvfs disk = {};
    if (::statvfs(QFile::encodeName(existing).constData(), &disk) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize: 1000 blocks of 4096 bytes give 4096000. Widening comes before the product.
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

QString shortage(std::optional<qint64> needed, std::optional<qint64> free, const QString& path, bool neededIsLowerBound)
{
    return sentence(needed, free, neededIsLowerBound).arg(shownFolder(path));
}

void require(qint64 needed, const QString& path)
{
    const std::optional<qint64> free = freeBytes(path);
    // Exactly as much room as needed is enough.
    if (free && *free < needed)
        throw SetupError(shortage(needed, free, path));
}

} // namespace DiskSpace
