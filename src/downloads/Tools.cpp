#include "downloads/Tools.h"

#include "downloads/FileSystem.h"
#include "processes/ManagedProcess.h"
#include "processes/PlatformError.h"
#include "processes/SetupError.h"

#include <QFile>
#include <QFileInfo>

namespace Tools {

namespace {

QString archiveTool(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS ? QStringLiteral("/usr/bin/ditto")
                                                  : QStringLiteral("/usr/bin/bsdtar");
}

// The end-of-central-directory record: its signature, then 16 bytes, then the length of the comment that ends the file.
constexpr QByteArrayView endRecordSignature("PK\x05\x06", 4);
constexpr qsizetype endRecordSize = 22;
constexpr qsizetype longestComment = 0xFFFF;

bool endsWithEndRecord(QByteArrayView tail)
{
    for (qsizetype at = tail.size() - endRecordSize; at >= 0; --at) {
        if (tail.sliced(at, endRecordSignature.size()) != endRecordSignature)
            continue;
        const auto low = static_cast<unsigned char>(tail[at + 20]);
        const auto high = static_cast<unsigned char>(tail[at + 21]);
        if (at + endRecordSize + (high << 8 | low) == tail.size())
            return true;
    }
    return false;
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
    return QStringLiteral("Unzipping failed (%1 exit code %2). The download may be damaged.")
        .arg(QFileInfo(archiveTool(platform)).fileName())
        .arg(status);
}

QString incompleteArchive()
{
    return QStringLiteral("The download is incomplete or damaged, so it was not unpacked. Please try again.");
}

void checkComplete(const QString& archive)
{
    QFile file(archive);
    const qint64 tailSize = std::min(file.size(), endRecordSize + longestComment);
    QByteArray tail;
    if (file.open(QIODevice::ReadOnly) && file.seek(file.size() - tailSize))
        tail = file.read(tailSize);
    if (!file.isOpen() || tail.size() != tailSize)
        throw PlatformError(QStringLiteral("Could not read \"%1\": %2").arg(archive, file.errorString()));
    if (!endsWithEndRecord(tail))
        throw SetupError(incompleteArchive());
}

QCoro::Task<> unzip(QString archive, QString destination)
{
    const HostPlatform platform = HostPlatform::current();
    FileSystem::createFolder(destination);
    const UnzipCommand command = unzipCommand(platform, archive, destination);
    ManagedProcess tool(command.program, command.arguments, [](const QString&) {});
    for (const auto& [name, value] : command.environment)
        tool.addEnvironment(name, value);
    const int status = co_await tool.run();
    if (status != 0)
        throw SetupError(unzipFailure(platform, status));
}

} // namespace Tools
