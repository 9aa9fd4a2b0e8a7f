#include "engine/EngineSpec.h"
#include "base/LauncherFolder.h"

#include "base/SetupError.h"
#include "project/ProjectInfo.h"

namespace {

const QString releaseSuffix = QStringLiteral("-stable");

bool isReleaseName(const QString& version)
{
    return version.endsWith(releaseSuffix) && ProjectInfo::isEngineVersion(version.chopped(releaseSuffix.size()));
}

} // namespace

EngineSpec::EngineSpec(QString version, bool mono)
    : version(std::move(version))
    , mono(mono)
{
    if (!isReleaseName(this->version))
        throw SetupError(QStringLiteral("\"%1\" is not the name of an official Godot release.").arg(this->version));
}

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
    return LauncherFolder::engine(folderName());
}
