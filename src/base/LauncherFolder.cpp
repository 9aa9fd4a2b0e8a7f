#include "base/LauncherFolder.h"

#include "base/Paths.h"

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

} // namespace LauncherFolder
