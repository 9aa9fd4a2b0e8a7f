#include "downloads/FileSystem.h"

#include "base/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {

// What is at `path` itself; nothing when nothing is there or it cannot be examined.
std::optional<mode_t> typeAt(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode & S_IFMT;
}

int openFlags(QIODevice::OpenMode mode)
{
    // Never blocks on a FIFO or device and never follows a link; the descriptor is not inherited by the tools.
    int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    if (!(mode & QIODevice::WriteOnly))
        return flags | O_RDONLY;
    flags |= O_CREAT | ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY);
    return (mode & QIODevice::Truncate) ? flags | O_TRUNC : flags;
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void createFolder(const QString& folder)
{
    // An empty parent that another thread removes between its check and the making of the folder below it (the end of
    // a run tidies the launcher's folder while the run's log is made there) fails the making: it is made again.
    constexpr int attempts = 4;
    const std::string path = QFile::encodeName(folder).toStdString();
    std::error_code error;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        error.clear();
        std::filesystem::create_directories(path, error);
        if (error != std::errc::no_such_file_or_directory)
            break;
    }
    if (error)
        throw PlatformError(QCoreApplication::translate("FileSystem", "Could not create the folder \"%1\": %2")
                                .arg(folder, QString::fromStdString(error.message())));
}

void rename(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw PlatformError(QCoreApplication::translate("FileSystem", "Could not move \"%1\" to \"%2\": %3")
                                .arg(from, to, reason(errno)));
}

void removeTree(const QString& path)
{
    if (isRealFolder(path))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void removeContents(const QString& folder)
{
    const QDir parent(folder);
    for (const QString& name :
         parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted))
        removeTree(parent.filePath(name));
}

bool occupied(const QString& path)
{
    return typeAt(path).has_value();
}

bool isLink(const QString& path)
{
    return typeAt(path) == S_IFLNK;
}

bool isRegularFile(const QString& path)
{
    return typeAt(path) == S_IFREG;
}

bool isRealFolder(const QString& path)
{
    return typeAt(path) == S_IFDIR;
}

bool linkOnTheWay(const QString& folder, const QString& inside)
{
    const QString top = QDir::cleanPath(folder);
    QString path = QDir::cleanPath(inside);
    for (; path.startsWith(top + '/'); path = QFileInfo(path).path()) {
        if (isLink(path))
            return true;
    }
    return path == top && isLink(top);
}

std::optional<QString> openRegular(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    if ((mode & QIODevice::WriteOnly) && occupied(path) && !isRegularFile(path))
        removeTree(path);
    const int descriptor = ::open(QFile::encodeName(path).constData(), openFlags(mode), 0644);
    if (descriptor < 0)
        return reason(errno);
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return QCoreApplication::translate("FileSystem", "Not a regular file");
    }
    file.setFileName(path);
    // The descriptor was truncated as it was opened.
    QIODevice::OpenMode opened = mode;
    opened.setFlag(QIODevice::Truncate, false);
    if (!file.open(descriptor, opened, QFileDevice::AutoCloseHandle))
        return file.errorString();
    return std::nullopt;
}

std::optional<QByteArray> readRegular(const QString& path, qint64 limit)
{
    QFile file;
    if (openRegular(file, path, QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    // The file may grow while it is read: never more than the limit is taken in.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

bool writeAtomically(const QString& path, const QByteArray& content)
{
    if (occupied(path) && !isRegularFile(path))
        removeTree(path);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

} // namespace FileSystem
