#include "engine/EngineSpec.h"

#include "downloads/Paths.h"

QString EngineSpec::zipName(const HostPlatform& platform) const
{
    const QString prefix = QStringLiteral("Godot_v") + version;
    if (platform.os == HostPlatform::Os::macOS)
        return prefix + (mono ? QStringLiteral("_mono_macos.universal.zip") : QStringLiteral("_macos.universal.zip"));
    // The mono archives put an underscore, not a dot, before the processor name.
    return prefix + (mono ? QStringLiteral("_mono_linux_") : QStringLiteral("_linux.")) + platform.archName()
        + QStringLiteral(".zip");
}

QString EngineSpec::folderName() const
{
    return mono ? version + QStringLiteral("-mono") : version;
}

QString EngineSpec::folder() const
{
    return Paths::root() + QStringLiteral("/Engine/") + folderName();
}
