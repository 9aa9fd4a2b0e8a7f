/*
 * Works out the folder the launcher's data goes in, from what Qt reports or else the platform's
 * default.
 */
#include "downloads/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace Paths {

QString userDataFolder(const QString& reported, const QString& home, const HostPlatform& platform)
{
    // An empty or relative report falls back to the default folder under `home`.
    if (!reported.isEmpty() && QDir::isAbsolutePath(reported))
        return QDir::cleanPath(reported);
    return QDir::cleanPath(home + '/' + platform.defaultDataFolder());
}

QString userDataFolder()
{
    return userDataFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QDir::homePath(),
        HostPlatform::current());
}

QString root()
{
    return userDataFolder() + QStringLiteral("/Tarvel");
}

} // namespace Paths
