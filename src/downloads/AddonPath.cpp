#include "downloads/AddonPath.h"

#include "downloads/FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace AddonPath {

namespace {

bool plainRelative(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return false;
    const QStringList components = path.split(u'/');
    return !components.contains(QStringLiteral(".."));
}

// Where `path` really leads: its deepest part on disk with every link followed, then the rest as written. A link
// that leads nowhere is taken as itself only at the very end, where replacing it touches nothing else.
std::optional<QString> resolved(const QString& path)
{
    QString onDisk = path;
    QString rest;
    while (!FileSystem::occupied(onDisk)) {
        const QFileInfo entry(onDisk);
        rest = '/' + entry.fileName() + rest;
        onDisk = entry.path();
    }
    QString canonical = QFileInfo(onDisk).canonicalFilePath();
    if (canonical.isEmpty()) {
        if (!rest.isEmpty() || onDisk != path)
            return std::nullopt;
        canonical = QFileInfo(QFileInfo(onDisk).path()).canonicalFilePath() + '/' + QFileInfo(onDisk).fileName();
    }
    return canonical + rest;
}

} // namespace

std::optional<QString> confined(const QString& repoRoot, const QString& path)
{
    const QString root = QFileInfo(repoRoot).canonicalFilePath();
    if (root.isEmpty() || !plainRelative(path))
        return std::nullopt;
    const QString target = QDir::cleanPath(repoRoot + '/' + path);
    const std::optional<QString> destination = resolved(target);
    if (!destination || !destination->startsWith(root + '/'))
        return std::nullopt;
    return target;
}

} // namespace AddonPath
