#include "downloads/Tools.h"

#include "processes/ManagedProcess.h"
#include "processes/PlatformError.h"
#include "processes/SetupError.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace Tools {

namespace {

QString archiveTool(const HostPlatform& platform)
{
    return platform.os == HostPlatform::Os::macOS ? QStringLiteral("/usr/bin/ditto")
                                                  : QStringLiteral("/usr/bin/bsdtar");
}

void createFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        throw PlatformError(QStringLiteral("Could not create the folder \"%1\": %2")
                                .arg(folder, QString::fromStdString(error.message())));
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

QCoro::Task<> unzip(QString archive, QString destination)
{
    const HostPlatform platform = HostPlatform::current();
    createFolder(destination);
    const UnzipCommand command = unzipCommand(platform, archive, destination);
    ManagedProcess tool(command.program, command.arguments, [](const QString&) {});
    for (const auto& [name, value] : command.environment)
        tool.addEnvironment(name, value);
    const int status = co_await tool.run();
    if (status != 0)
        throw SetupError(unzipFailure(platform, status));
}

} // namespace Tools
