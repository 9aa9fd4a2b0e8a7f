#include "downloads/Tools.h"

#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "base/SetupError.h"
#include "downloads/DiskSpace.h"
#include "downloads/FileSystem.h"
#include "downloads/ZipDirectory.h"
#include "processes/ManagedProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Tools {

namespace {

QString archiveTool(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS ? QStringLiteral("/usr/bin/ditto")
                                                  : QStringLiteral("/usr/bin/bsdtar");
}

// bsdtar runs under C.UTF-8, so its reason for a write that found the disk full reads like this.
bool reportsFullDisk(const QStringList& output)
{
    return std::any_of(output.cbegin(), output.cend(),
                       [](const QString& line) { return line.contains(QLatin1String("No space left on device")); });
}

// The end of the archive that its closing record lies in; nothing, with the reason in `failure`, when the file
// cannot be read.
std::optional<QByteArray> tailOf(const QString& archive, QString& failure)
{
    QFile file;
    if (const std::optional<QString> reason = FileSystem::openRegular(file, archive, QIODevice::ReadOnly)) {
        failure = *reason;
        return std::nullopt;
    }
    const qint64 tailSize = ZipDirectory::tailLength(file.size());
    if (!file.seek(file.size() - tailSize)) {
        failure = file.errorString();
        return std::nullopt;
    }
    const QByteArray tail = file.read(tailSize);
    if (tail.size() != tailSize) {
        failure = file.errorString();
        return std::nullopt;
    }
    return tail;
}

} // namespace

UnzipCommand unzipCommand(const HostPlatform& platform, const QString& archive, const QString& destination)
{
    if (platform.os == HostPlatform::Os::macOS)
        return { archiveTool(platform), { "-x", "-k", archive, destination }, {} };
    // Under the C locale bsdtar refuses every entry whose name is not ASCII.
    return { archiveTool(platform), { "-x", "-f", archive, "-C", destination }, { { "LC_ALL", "C.UTF-8" } } };
}

QString unzipFailure(const HostPlatform& platform, int status)
{
    return QCoreApplication::translate("Tools", "Unzipping failed (%1 exit code %2). The download may be damaged.")
        .arg(QFileInfo(archiveTool(platform)).fileName())
        .arg(status);
}

QString incompleteArchive()
{
    return QCoreApplication::translate("Tools",
                                       "The download is incomplete or damaged, so it was not unpacked. Please try "
                                       "again.");
}

void checkComplete(const QString& archive)
{
    QString failure;
    const std::optional<QByteArray> tail = tailOf(archive, failure);
    if (!tail)
        throw PlatformError(QCoreApplication::translate("Tools", "Could not read \"%1\": %2").arg(archive, failure));
    if (!ZipDirectory::endsWithEndRecord(*tail))
        throw SetupError(incompleteArchive());
}

bool endsWithEndRecord(const QString& archive)
{
    QString failure;
    const std::optional<QByteArray> tail = tailOf(archive, failure);
    return tail && ZipDirectory::endsWithEndRecord(*tail);
}

QCoro::Task<> unzip(QString archive, QString destination)
{
    const HostPlatform platform = HostPlatform::current();
    // An archive whose directory cannot be read is left to the tool, which tells what is wrong with it.
    const std::optional<qint64> needed = ZipDirectory::unpackedSize(archive);
    if (needed)
        DiskSpace::require(*needed, destination);
    FileSystem::createFolder(destination);
    const UnzipCommand command = unzipCommand(platform, archive, destination);
    QStringList output;
    ManagedProcess tool(command.program, command.arguments, [&output](const QString& line) { output.append(line); });
    for (const auto& [name, value] : command.environment)
        tool.addEnvironment(name, value);
    qCDebug(lcInstall) << "unpacking" << archive << "into" << destination << "needing" << needed.value_or(-1)
                       << "bytes";
    const int status = co_await tool.run();
    qCDebug(lcInstall) << "unpacked" << archive << "with status" << status;
    if (status != 0 && reportsFullDisk(output)) {
        // What was unpacked goes, so the disk is not left full.
        FileSystem::removeTree(destination);
        throw SetupError(DiskSpace::shortage(needed, DiskSpace::freeBytes(destination), destination));
    }
    if (status != 0)
        throw SetupError(unzipFailure(platform, status));
}

} // namespace Tools
