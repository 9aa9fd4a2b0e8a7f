/*
 * Checks a release name once, on construction, and derives the archive's name and the build's
 * folder from it, so those methods need no checks of their own.
 */
#include "engine/EngineSpec.h"
#include "base/LauncherFolder.h"

#include "base/SetupError.h"
#include "project/ProjectInfo.h"

#include <QCoreApplication>

namespace {

const QString releaseSuffix = QStringLiteral("-stable");

// For "4.3-stable" the suffix is cut off and "4.3" must pass as an engine version; a bare "4.3"
// fails for want of the suffix.
bool isReleaseName(const QString& version)
{
    return version.endsWith(releaseSuffix) && ProjectInfo::isEngineVersion(version.chopped(releaseSuffix.size()));
}

} // namespace

EngineSpec::EngineSpec(QString version, bool mono)
    : m_version(std::move(version))
    , m_mono(mono)
{
    // Reads the member, because the parameter has already been moved from.
    if (!isReleaseName(m_version))
        throw SetupError(
            QCoreApplication::translate("EngineSpec", "\"%1\" is not the name of an official Godot release.")
                .arg(m_version));
}

QString EngineSpec::zipName(const HostPlatform& platform) const
{
    const QString prefix = QStringLiteral("Godot_v") + m_version;
    if (platform.os == HostPlatform::Os::macOS)
        return prefix + (m_mono ? QStringLiteral("_mono_macos.universal.zip") : QStringLiteral("_macos.universal.zip"));
    // The mono archives put an underscore, not a dot, before the processor name.
    return prefix + (m_mono ? QStringLiteral("_mono_linux_") : QStringLiteral("_linux.")) + platform.archName()
        + QStringLiteral(".zip");
}

QString EngineSpec::folderName() const
{
    // The ending keeps the C# and plain builds of one release in separate folders.
    return m_mono ? m_version + QStringLiteral("-mono") : m_version;
}

QString EngineSpec::folder() const
{
    return LauncherFolder::engine(folderName());
}
