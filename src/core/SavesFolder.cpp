#include "core/SavesFolder.h"

#include "base/Paths.h"

#include <QDir>

namespace SavesFolder {

QString folderName(const QString& projectName)
{
    // The engine makes the name safe for a folder the same way; otherwise ":" or "/" would point elsewhere.
    QString name = projectName;
    for (const QChar unsafe : QStringLiteral(":*?\"<>|/\\"))
        name.replace(unsafe, QLatin1Char('-'));
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("[unnamed project]") : name;
}

QString location(const QString& projectName, const HostPlatform& platform)
{
    const QString base = platform.os == HostPlatform::Os::macOS
        ? QDir::homePath() + QStringLiteral("/Library/Application Support/Godot")
        : Paths::userDataFolder() + QStringLiteral("/godot");
    return base + QStringLiteral("/app_userdata/") + folderName(projectName);
}

} // namespace SavesFolder
