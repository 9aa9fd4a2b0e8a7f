#include "processes/OutputPipe.h"

#include "base/PlatformError.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// A second of a chatty engine's 200,000 lines at 60 bytes is 12 MB: a pause's worth is under 100 kB.
constexpr int largePipe = 1024 * 1024;
constexpr qsizetype readSize = 64 * 1024;

void closeEnd(int& end)
{
    if (end >= 0)
        ::close(end);
    end = -1;
}

// Whether the pipe now holds at least `largePipe` bytes; only Linux lets a pipe grow.
bool enlarged(int end)
{
#ifdef F_SETPIPE_SZ
    return ::fcntl(end, F_SETPIPE_SZ, largePipe) >= largePipe;
#else
    Q_UNUSED(end);
    return false;
#endif
}

} // namespace

OutputPipe::OutputPipe(std::function<void(QByteArray)> onRead, QObject* parent)
    : QObject(parent)
    , m_onRead(std::move(onRead))
{
    int ends[2];
    if (::pipe(ends) != 0)
        throw PlatformError(QString::fromLocal8Bit(std::strerror(errno)));
    m_reading = ends[0];
    m_writing = ends[1];
    // macOS has no pipe2: the flags follow at once, before the launcher starts another program.
    ::fcntl(m_reading, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_writing, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_reading, F_SETFL, ::fcntl(m_reading, F_GETFL) | O_NONBLOCK);
    m_pausing = enlarged(m_reading);
    m_readable = new QSocketNotifier(m_reading, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &OutputPipe::readArrived);
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_readable)
            m_readable->setEnabled(true);
    });
}

OutputPipe::~OutputPipe()
{
    closeReadingEnd();
    closeEnd(m_writing);
}

void OutputPipe::closeWritingEnd()
{
    closeEnd(m_writing);
}

void OutputPipe::drain()
{
    m_pause.stop();
    // What the child left fits in the pipe; a program it started that writes on is not waited for.
    readUpTo(largePipe);
}

void OutputPipe::discardUntilTheEnd()
{
    m_discarding = true;
    if (m_reading < 0)
        deleteLater();
}

void OutputPipe::readArrived()
{
    if (!m_pausing) {
        readOnce();
        return;
    }
    // What came during the pause is read in one turn, at most what the pipe holds, so that a child writing as fast as
    // it is read never holds up the event loop. Once the pipe is empty, the next turn waits for the pause to end.
    if (readUpTo(largePipe) && m_readable) {
        m_readable->setEnabled(false);
        m_pause.start();
    }
}

bool OutputPipe::readUpTo(qsizetype bytes)
{
    for (qsizetype read = 0; read < bytes; read += readSize) {
        if (!readOnce())
            return true;
    }
    return false;
}

bool OutputPipe::readOnce()
{
    if (m_reading < 0)
        return false;
    // Read straight into the bytes handed on, which are then not copied again.
    QByteArray bytes(readSize, Qt::Uninitialized);
    const ssize_t got = ::read(m_reading, bytes.data(), size_t(bytes.size()));
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return errno == EINTR;
    if (got <= 0) {
        // The end, when every program that held the writing end has closed it, or a failed read.
        closeReadingEnd();
        if (m_discarding)
            deleteLater();
        return false;
    }
    if (m_discarding)
        return true;
    bytes.truncate(got);
    // A small read does not keep a large buffer with it in the log.
    if (got < readSize / 2)
        bytes.squeeze();
    m_onRead(std::move(bytes));
    return true;
}

void OutputPipe::closeReadingEnd()
{
    m_pause.stop();
    delete m_readable;
    m_readable = nullptr;
    closeEnd(m_reading);
}
