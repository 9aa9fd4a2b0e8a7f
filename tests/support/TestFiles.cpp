#include "TestFiles.h"

#include "downloads/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestFiles {

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write the test file %s", qPrintable(path));
}

void writeExecutable(const QString& path, const QByteArray& content)
{
    write(path, content);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QString engineProgram(const EngineSpec& spec)
{
    const HostPlatform platform = HostPlatform::current();
    if (platform.os == HostPlatform::Os::macOS)
        return spec.folder() + (spec.mono ? "/Godot_mono.app" : "/Godot.app") + "/Contents/MacOS/Godot";
    const QString stem = "Godot_v" + spec.version;
    if (spec.mono)
        return spec.folder() + '/' + stem + "_mono_linux_" + platform.archName() + '/' + stem + "_mono_linux."
            + platform.archName();
    return spec.folder() + '/' + stem + "_linux." + platform.archName();
}

void clearLauncherFolder()
{
    QDir(Paths::root()).removeRecursively();
}

} // namespace TestFiles
