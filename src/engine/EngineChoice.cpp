/*
 * Turns a project's settings into the build it needs, and a build into the path of its program on
 * disk. For Linux the path is composed from the release and processor names without touching the
 * disk, while on macOS the build's folder is searched for a bundle. Both candidates then pass the
 * same check for links, file type and execute permission.
 */
#include "engine/EngineChoice.h"

#include "base/SetupError.h"
#include "downloads/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace EngineChoice {

namespace {

// A link anywhere from the build's folder down would start, and import with, a program from elsewhere.
std::optional<QString> executableFile(const QString& buildFolder, const QString& path)
{
    if (FileSystem::linkOnTheWay(buildFolder, path))
        return std::nullopt;
    const QFileInfo file(path);
    if (file.isFile() && file.isExecutable())
        return path;
    return std::nullopt;
}

std::optional<QString> macBinary(const QString& folder)
{
    // Any "*.app" bundle will do: the C# build names its bundle differently.
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".app")))
            continue;
        // A bundle whose program fails the check does not end the search. The listing is unsorted,
        // so with several usable bundles no particular one is sure to win.
        if (auto program = executableFile(folder, folder + '/' + name + QStringLiteral("/Contents/MacOS/Godot")))
            return program;
    }
    return std::nullopt;
}

} // namespace

EngineSpec spec(const ProjectInfo& info)
{
    // Tested before the version, so an older project gets this message even when it names no
    // version either.
    if (info.configVersion < 5)
        throw SetupError(QCoreApplication::translate("EngineChoice",
                                                     "This game was made with Godot 3 (config_version %1). This app "
                                                     "only runs Godot 4 games.")
                             .arg(info.configVersion));
    if (!info.godotVersion)
        throw SetupError(QCoreApplication::translate(
            "EngineChoice", "The game's project.godot does not say which Godot version it needs."));
    // A version "4.3" becomes "4.3-stable"; the constructor throws SetupError if the result is not
    // a release name.
    return EngineSpec(*info.godotVersion + QStringLiteral("-stable"), info.usesCSharp);
}

std::optional<QString> binary(const EngineSpec& spec, const HostPlatform& platform)
{
    if (platform.os == HostPlatform::Os::macOS)
        return macBinary(spec.folder());
    return executableFile(spec.folder(), linuxProgram(spec, platform));
}

QString linuxProgram(const EngineSpec& spec, const HostPlatform& platform)
{
    const QString arch = platform.archName();
    const QString stem = QStringLiteral("Godot_v") + spec.version();
    // With the processor name "x86_64", release "4.3-stable" gives
    // "Godot_v4.3-stable_linux.x86_64" directly in the build's folder.
    if (!spec.mono())
        return spec.folder() + '/' + stem + QStringLiteral("_linux.") + arch;
    // The C# build is a folder holding the program beside its "GodotSharp" assemblies.
    return spec.folder() + '/' + stem + QStringLiteral("_mono_linux_") + arch + '/' + stem
        + QStringLiteral("_mono_linux.") + arch;
}

} // namespace EngineChoice
