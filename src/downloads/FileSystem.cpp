#include "downloads/FileSystem.h"

#include "processes/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace FileSystem {

void createFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        throw PlatformError(QStringLiteral("Could not create the folder \"%1\": %2")
                                .arg(folder, QString::fromStdString(error.message())));
}

void rename(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw PlatformError(QStringLiteral("Could not move \"%1\" to \"%2\": %3")
                                .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void removeTree(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool occupied(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace FileSystem
