#include "core/RunLogWriter.h"

#include "base/PlatformError.h"
#include "core/RunLogFiles.h"
#include "downloads/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

constexpr qint64 copyPiece = 1024 * 1024;
const QString earlierSuffix = QStringLiteral(".earlier");
const QString joinedSuffix = QStringLiteral(".joined");

// Hidden beside the log, so that the folder shows one file for each run.
QString besideTheLog(const QString& log, const QString& suffix)
{
    const QFileInfo file(log);
    return file.path() + QStringLiteral("/.") + file.fileName() + suffix;
}

// The name of the log that a hidden segment (".<log><suffix>") belongs to.
QString logOfSegment(const QString& name, const QString& suffix)
{
    return name.sliced(1, name.size() - 1 - suffix.size());
}

// The hidden segments in `folder` with `suffix`, each with the log it belongs to; other files are not ours.
QList<std::pair<QString, QString>> segments(const QString& folder, const QString& suffix)
{
    QList<std::pair<QString, QString>> found;
    const QDir listed(folder);
    for (const QString& name : listed.entryList({ QStringLiteral(".*") + suffix }, QDir::Files | QDir::Hidden)) {
        if (RunLogFiles::isRunLog(logOfSegment(name, suffix)))
            found.append({ listed.filePath(name), listed.filePath(logOfSegment(name, suffix)) });
    }
    return found;
}

void openOrThrow(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    if (const std::optional<QString> reason = FileSystem::openRegular(file, path, mode))
        throw PlatformError(*reason);
}

void copy(QFile& from, QFile& to)
{
    for (;;) {
        const QByteArray piece = from.read(copyPiece);
        if (from.error() != QFileDevice::NoError)
            throw PlatformError(from.errorString());
        if (piece.isEmpty())
            return;
        if (to.write(piece) != piece.size())
            throw PlatformError(to.errorString());
    }
}

// Goes on from the first line that begins in the last `bytes` of the file.
void seekToTheLast(QFile& file, qint64 bytes)
{
    const qint64 from = file.size() - bytes;
    if (from <= 0)
        return;
    // Backs up one byte: a line may begin right at `from`.
    if (!file.seek(from - 1))
        throw PlatformError(file.errorString());
    char byte = 0;
    while (file.getChar(&byte) && byte != '\n') { }
}

// The log's file becomes the newest `maxBytes` of the earlier segment and itself: written beside it first, so that
// a kill leaves either both segments or the joined file.
void join(const QString& log, qint64 maxBytes)
{
    const QString earlierPath = besideTheLog(log, earlierSuffix);
    const QString joinedPath = besideTheLog(log, joinedSuffix);
    QFile newest;
    openOrThrow(newest, log, QIODevice::ReadOnly);
    QFile earlier;
    openOrThrow(earlier, earlierPath, QIODevice::ReadOnly);
    QFile joined;
    openOrThrow(joined, joinedPath, QIODevice::WriteOnly | QIODevice::Truncate);
    if (newest.size() < maxBytes) {
        seekToTheLast(earlier, maxBytes - newest.size());
        copy(earlier, joined);
    }
    copy(newest, joined);
    joined.close();
    if (joined.error() != QFileDevice::NoError)
        throw PlatformError(joined.errorString());
    // Once the earlier segment is gone, a joined file beside the log is known to be whole.
    QFile::remove(earlierPath);
    FileSystem::rename(joinedPath, log);
}

qsizetype afterTheLastLine(QByteArrayView bytes)
{
    const qsizetype feed = bytes.lastIndexOf('\n');
    return feed < 0 ? 0 : feed + 1;
}

} // namespace

RunLogWriter::RunLogWriter(QString folder, qint64 maxBytes, int keptFiles)
    : m_folder(std::move(folder))
    , m_maxBytes(maxBytes)
    , m_keptFiles(keptFiles)
{ }

void RunLogWriter::open(const QDateTime& start)
{
    RunLogFiles::makeFolder(m_folder);
    mendLeftovers();
    removeOldest();
    for (int number = 1;; ++number) {
        m_path = m_folder + u'/' + RunLogFiles::name(start, number);
        if (!FileSystem::occupied(m_path))
            break;
    }
    startSegment();
}

void RunLogWriter::write(QByteArrayView lines)
{
    while (m_size + lines.size() > m_maxBytes) {
        // The lines that fit end this segment, the others begin the next one.
        const qsizetype fitting = afterTheLastLine(lines.first(std::max<qint64>(0, m_maxBytes - m_size)));
        // A line longer than a whole segment is written as it is.
        if (fitting == 0 && m_size == 0)
            break;
        append(lines.first(fitting));
        lines = lines.sliced(fitting);
        rotate();
    }
    append(lines);
}

void RunLogWriter::close()
{
    if (!m_file.isOpen())
        return;
    m_file.close();
    if (m_hasEarlier)
        join(m_path, m_maxBytes);
}

void RunLogWriter::mendLeftovers()
{
    for (const auto& [joined, log] : segments(m_folder, joinedSuffix)) {
        // Joined but not yet renamed: whole once the earlier segment is gone, else to be joined again.
        if (FileSystem::occupied(besideTheLog(log, earlierSuffix)))
            QFile::remove(joined);
        else
            FileSystem::rename(joined, log);
    }
    for (const auto& [earlier, log] : segments(m_folder, earlierSuffix)) {
        // Killed right after a segment was renamed aside, before the next one was made.
        if (!FileSystem::isRegularFile(log))
            FileSystem::rename(earlier, log);
        else
            join(log, m_maxBytes);
    }
}

void RunLogWriter::removeOldest()
{
    const QStringList logs = RunLogFiles::oldestFirst(m_folder);
    for (qsizetype index = 0; index < logs.size() - (m_keptFiles - 1); ++index)
        QFile::remove(m_folder + u'/' + logs.at(index));
}

void RunLogWriter::startSegment()
{
    openOrThrow(m_file, m_path, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    m_size = 0;
}

void RunLogWriter::rotate()
{
    m_file.close();
    FileSystem::rename(m_path, besideTheLog(m_path, earlierSuffix));
    m_hasEarlier = true;
    startSegment();
}

void RunLogWriter::append(QByteArrayView bytes)
{
    // Written straight to the file, whose errors QFile does not name.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(m_file.handle(), bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            // A line written in part is taken back, so that the file ends with a whole line.
            m_file.resize(m_size);
            throw PlatformError(reason);
        }
        done += written;
    }
    m_size += bytes.size();
}
