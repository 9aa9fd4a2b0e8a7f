/*
 * Builds each path by appending to root(), which asks Paths for the user's data folder on every
 * call. The manifest functions mirror the tree below the root inside the manifests' folder.
 */
#include "base/LauncherFolder.h"

#include "base/Paths.h"

#include <QDir>

namespace LauncherFolder {

QString root()
{
    return Paths::userDataFolder() + QStringLiteral("/Tarvel");
}

QString game()
{
    return root() + QStringLiteral("/Game");
}

QString engines()
{
    return root() + QStringLiteral("/Engine");
}

QString engine(const QString& buildName)
{
    return engines() + u'/' + buildName;
}

QString downloads()
{
    return root() + QStringLiteral("/Downloads");
}

QString logs()
{
    return root() + QStringLiteral("/Logs");
}

QString infoJson()
{
    return root() + QStringLiteral("/info.json");
}

QString importMarker(const QString& buildName)
{
    return root() + QStringLiteral("/imported-") + buildName + QStringLiteral(".txt");
}

QString importMarkerPattern()
{
    return QStringLiteral("imported-*");
}

QString manifests()
{
    return root() + QStringLiteral("/Manifests");
}

QString manifestsWithin(const QString& installed)
{
    // The closing slash keeps a sibling such as "Tarvel2" from passing as a folder inside the
    // root.
    const QString top = root() + u'/';
    // Cleaning resolves ".." and drops a trailing slash, so a path that climbs out of the root
    // fails the prefix test.
    const QString folder = QDir::cleanPath(installed);
    if (!folder.startsWith(top) || folder.size() == top.size())
        return {};
    // For the root's "Engine/abc" this gives "Manifests/Engine/abc", and manifestOf makes it
    // "Manifests/Engine/abc.txt".
    return manifests() + u'/' + folder.sliced(top.size());
}

QString manifestOf(const QString& installed)
{
    const QString within = manifestsWithin(installed);
    return within.isEmpty() ? QString() : within + QStringLiteral(".txt");
}

} // namespace LauncherFolder
