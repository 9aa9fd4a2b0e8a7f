/*
 * Writes, reads and lists files for tests, and knows where an engine build keeps its program.
 * Failed writes end the process, while a failed read gives a marker text that a comparison will
 * show. The manifest is built from the same listing that tests can compare.
 */
#include "TestFiles.h"
#include "base/LauncherFolder.h"
#include "downloads/Crc32.h"
#include "downloads/InstallManifest.h"

#include <QDir>
#include <QDirIterator>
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
    // Adds to the permissions the file already has, so it stays readable and writable as before.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QString engineProgram(const EngineSpec& spec)
{
    const HostPlatform platform = HostPlatform::current();
    if (platform.os == HostPlatform::Os::macOS)
        return spec.folder() + (spec.mono() ? "/Godot_mono.app" : "/Godot.app") + "/Contents/MacOS/Godot";
    const QString stem = "Godot_v" + spec.version();
    // A Mono build has a folder of its own inside the build's folder. The folder's name has an
    // underscore before the architecture, the program's name a dot.
    if (spec.mono())
        return spec.folder() + '/' + stem + "_mono_linux_" + platform.archName() + '/' + stem + "_mono_linux."
            + platform.archName();
    return spec.folder() + '/' + stem + "_linux." + platform.archName();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList downloadFolders()
{
    // Gives bare names without the path of the temporary folder.
    return QDir(QDir::tempPath()).entryList({ "Tarvel-*" }, QDir::AllEntries | QDir::Hidden | QDir::System);
}

QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // System also brings up links whose target is missing. The walk does not enter linked folders,
    // as FollowSymlinks is not set.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo entry = walk.fileInfo();
        files.insert(QDir(folder).relativeFilePath(path),
                     entry.isSymLink() ? entry.symLinkTarget().toUtf8() : contentOf(path));
    }
    return files;
}

void clearLauncherFolder()
{
    QDir(LauncherFolder::root()).removeRecursively();
}

void writeManifestOf(const QString& folder)
{
    QList<ManifestEntry> entries;
    const QMap<QString, QByteArray> files = filesBelow(folder);
    // The map is sorted by path, so the entries come in the same order however the disk lists
    // them.
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        entries.append({ file.key(), file->size(), Crc32::of(*file) });
    if (!InstallManifest(entries).write(folder))
        qFatal("cannot write the manifest of %s", qPrintable(folder));
}

} // namespace TestFiles
