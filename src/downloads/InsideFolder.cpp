/*
 * Resolves relative paths one folder at a time through open descriptors, instead of handing whole
 * paths to the system. Looking up a size and opening a file both go through folderOf, which yields
 * the descriptor of the holding folder and the bare file name, and then act on that name alone.
 * The stack m_open and the path m_openPath describe the same place and must change together, so
 * one object cannot serve two threads at once.
 */
#include "downloads/InsideFolder.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

InsideFolder::InsideFolder(QString folder)
    : m_folder(QDir::cleanPath(folder))
{
    // The bottom entry stays until destruction, so folderOf can rely on m_open.last(). A folder
    // that cannot be opened is kept as -1, and every lookup then fails.
    m_open.append({ {}, ::open(QFile::encodeName(m_folder).constData(), folderFlags) });
}

InsideFolder::~InsideFolder()
{
    closeFrom(0);
}

bool InsideFolder::plainRelative(const QString& relative)
{
    // Scanned by hand: it runs for every file of every check.
    qsizetype componentStart = 0;
    // Runs one step past the end so that the last component is tested too: "a/b" is cut at 1 and
    // at 3. An empty path, "/a" and "a/" each yield an empty component and are refused.
    for (qsizetype at = 0; at <= relative.size(); ++at) {
        if (at < relative.size() && relative[at] != u'/')
            continue;
        const QStringView component = QStringView(relative).sliced(componentStart, at - componentStart);
        if (component.isEmpty() || component == u"." || component == u"..")
            return false;
        componentStart = at + 1;
    }
    return true;
}

std::optional<qint64> InsideFolder::fileSize(const QString& relative)
{
    QByteArray name;
    const int folder = folderOf(relative, name);
    struct stat status = {};
    if (folder < 0 || ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return qint64(status.st_size);
}

std::optional<QString> InsideFolder::open(QFile& file, const QString& relative)
{
    QByteArray name;
    const int folder = folderOf(relative, name);
    if (folder < 0)
        return QStringLiteral("Not inside %1").arg(m_folder); // not translated: for the log only
    // Never blocks on a FIFO or device and never follows a link.
    const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // The type is asked of the open descriptor, not of the name, so what was checked is what gets
    // read even if the name is replaced meanwhile.
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return QStringLiteral("Not a regular file"); // not translated: for the log only
    }
    file.setFileName(m_folder + u'/' + relative);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file.errorString();
    return std::nullopt;
}

int InsideFolder::folderOf(const QString& relative, QByteArray& fileName)
{
    if (!plainRelative(relative))
        return -1;
    const QByteArray encoded = QFile::encodeName(relative);
    const qsizetype lastSlash = encoded.lastIndexOf('/');
    fileName = encoded.sliced(lastSlash + 1);
    const QByteArrayView folder = QByteArrayView(encoded).first(std::max<qsizetype>(lastSlash, 0));
    // Files in sorted order mostly lie in the folder of the one before.
    if (folder == m_openPath)
        return m_open.last().descriptor;
    const QList<QByteArray> components = lastSlash < 0 ? QList<QByteArray>() : folder.toByteArray().split('/');
    // What the last path opened serves as far as this one goes the same way.
    qsizetype kept = 1;
    // Entry 0 is the folder itself, hence the shift by one. Going from "a/b/x" to "a/c/y" stops at
    // 2: "a" stays open, "b" is closed and "c" is opened from "a".
    while (kept < m_open.size() && kept <= components.size() && m_open[kept].name == components[kept - 1])
        ++kept;
    closeFrom(kept);
    // A failed folder is recorded as -1 and nothing below it is tried, so the stack keeps one
    // entry per component.
    for (qsizetype depth = kept; depth <= components.size(); ++depth) {
        const int above = m_open.last().descriptor;
        m_open.append({ components[depth - 1],
                        above < 0 ? -1 : ::openat(above, components[depth - 1].constData(), folderFlags) });
    }
    m_openPath = folder.toByteArray();
    return m_open.last().descriptor;
}

void InsideFolder::closeFrom(qsizetype depth)
{
    while (m_open.size() > depth) {
        if (m_open.last().descriptor >= 0)
            ::close(m_open.last().descriptor);
        m_open.removeLast();
    }
}
