#include "engine/ArchiveDigest.h"

#include "base/Cancelled.h"
#include "base/PlatformError.h"
#include "downloads/FileSystem.h"
#include "engine/LibCrypto.h"
#include "engine/Sha512.h"

#include <QByteArray>
#include <QCoroSignal>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Small enough that a stop never waits long for the piece under way, large enough to cost nothing extra.
constexpr qint64 pieceSize = 256 * 1024;
// How far behind the writer the thread may fall once past the kept part, and how far it catches up before the writer
// goes on: what is left to read after the last byte, a few milliseconds of work.
constexpr qint64 waitAbove = 4 * pieceSize;
constexpr qint64 goOnAtMost = 2 * pieceSize;

// A descriptor of its own for the file that `file` has open, so that the thread reads on after the writer closed it.
int duplicate(const QFile& file)
{
    return ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
}

bool sameFile(int one, int other)
{
    struct stat first = {};
    struct stat second = {};
    return one >= 0 && other >= 0 && ::fstat(one, &first) == 0 && ::fstat(other, &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void closeDescriptor(int& descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

// Lets go of the file the thread may be reading through `descriptor` right now: the descriptor is pointed at /dev/null
// instead of closed, so that its number stays the thread's to close and a read under way ends on nothing.
void releaseWhileInUse(int descriptor)
{
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0 && nothing >= 0 && ::dup2(nothing, descriptor) >= 0)
        ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    if (nothing >= 0)
        ::close(nothing);
}

// All `length` bytes at `offset`, or the reason they could not be read.
std::optional<QString> readAt(int descriptor, char* into, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t got = ::pread(descriptor, into, static_cast<size_t>(length), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return qt_error_string(errno);
        if (got == 0)
            return ArchiveDigest::tr("The file is shorter than what was written to it.");
        into += got;
        length -= got;
        offset += got;
    }
    return std::nullopt;
}

} // namespace

ArchiveDigest::ArchiveDigest()
    : m_thread(&ArchiveDigest::work, this)
{ }

ArchiveDigest::~ArchiveDigest()
{
    {
        const std::lock_guard lock(m_mutex);
        m_shared.stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    closeDescriptor(m_shared.pendingDescriptor);
}

void ArchiveDigest::begin(const QString& path, qint64 kept)
{
    QFile file;
    std::optional<QString> failure = FileSystem::openRegular(file, path, QIODevice::ReadOnly);
    int descriptor = failure ? -1 : duplicate(file);
    if (!failure && descriptor < 0)
        failure = qt_error_string(errno);
    const QString openFailure = failure ? Sha512::unreadable(path, *failure) : QString();
    {
        const std::lock_guard lock(m_mutex);
        // A transfer that takes up where the last one of this download stopped, in the same file, continues the
        // digest: the file still holds exactly the bytes told so far.
        const int current = m_shared.pendingDescriptor >= 0 ? m_shared.pendingDescriptor : m_shared.descriptor;
        const bool continues
            = kept > 0 && kept == m_shared.written && m_shared.failure.isEmpty() && sameFile(descriptor, current);
        if (continues) {
            closeDescriptor(descriptor);
            m_shared.writerWaits = false;
            return;
        }
        closeDescriptor(m_shared.pendingDescriptor);
        ++m_shared.generation;
        m_shared.pendingDescriptor = descriptor;
        m_shared.path = path;
        m_shared.kept = kept;
        m_shared.written = kept;
        m_shared.hashed = 0;
        m_shared.failure = openFailure;
        m_shared.writerWaits = false;
        m_shared.finishing = false;
    }
    m_wake.notify_one();
}

void ArchiveDigest::grew(qint64 size)
{
    {
        const std::lock_guard lock(m_mutex);
        m_shared.written = size;
    }
    m_wake.notify_one();
}

bool ArchiveDigest::asksToWait()
{
    const std::lock_guard lock(m_mutex);
    // While the kept part is read, the transfer goes on: that is the overlap a resume gains.
    const bool wait = m_shared.failure.isEmpty() && m_shared.hashed >= m_shared.kept
        && m_shared.written - m_shared.hashed > waitAbove;
    m_shared.writerWaits = m_shared.writerWaits || wait;
    return wait;
}

void ArchiveDigest::removed()
{
    const std::lock_guard lock(m_mutex);
    closeDescriptor(m_shared.pendingDescriptor);
    releaseWhileInUse(m_shared.descriptor);
    ++m_shared.generation;
    m_shared.kept = m_shared.written = m_shared.hashed = 0;
    m_shared.failure = Sha512::unreadable(m_shared.path, tr("The file was removed."));
    m_shared.writerWaits = false;
    m_shared.finishing = false;
}

QCoro::Task<ArchiveDigest::Result> ArchiveDigest::finish(CancelToken cancel)
{
    cancel.throwIfCancelled();
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_shared.finishing = true;
        generation = m_shared.generation;
    }
    m_wake.notify_one();
    cancel.onCancel(this, [this] { emit settled(); });
    // The thread answers through the event loop, so nothing can come before the first wait. An answer for an earlier
    // beginning is not this one's.
    while (!m_outcome || m_outcome->generation != generation) {
        co_await qCoro(this, &ArchiveDigest::settled);
        cancel.throwIfCancelled();
    }
    if (!m_outcome->failure.isEmpty())
        throw PlatformError(m_outcome->failure);
    co_return m_outcome->result;
}

// The thread's loop: it takes up each beginning, reads and digests what the writer has written, and answers a finish
// once it has read all of it. OpenSSL keeps state for each thread that hashed, released as the thread ends.
void ArchiveDigest::work()
{
    {
        QByteArray piece(pieceSize, Qt::Uninitialized);
        std::optional<Sha512> digest;
        // Unlike every generation told, so that the first turn takes up the state as it is.
        quint64 generation = std::numeric_limits<quint64>::max();
        qint64 hashed = 0;
        std::unique_lock lock(m_mutex);
        while (!m_shared.stopping) {
            if (generation != m_shared.generation) {
                generation = m_shared.generation;
                closeDescriptor(m_shared.descriptor);
                m_shared.descriptor = std::exchange(m_shared.pendingDescriptor, -1);
                hashed = 0;
                try {
                    digest.emplace();
                } catch (const PlatformError& failure) {
                    m_shared.failure = failure.description;
                }
                continue;
            }
            if (m_shared.failure.isEmpty() && hashed < m_shared.written) {
                const qint64 length = std::min(pieceSize, m_shared.written - hashed);
                const int descriptor = m_shared.descriptor;
                lock.unlock();
                const std::optional<QString> failure = readAt(descriptor, piece.data(), length, hashed);
                if (!failure)
                    digest->add(piece.constData(), length);
                lock.lock();
                // The file began anew meanwhile: what was read is not its content.
                if (generation != m_shared.generation)
                    continue;
                if (failure)
                    m_shared.failure = Sha512::unreadable(m_shared.path, *failure);
                else
                    m_shared.hashed = hashed += length;
                tellWriterIfCaughtUp();
                continue;
            }
            if (m_shared.finishing && (hashed == m_shared.written || !m_shared.failure.isEmpty())) {
                m_shared.finishing = false;
                settle(m_shared.failure.isEmpty() ? Outcome { generation, { digest->hex(), hashed }, {} }
                                                  : Outcome { generation, {}, m_shared.failure });
                continue;
            }
            m_wake.wait(lock);
        }
        closeDescriptor(m_shared.descriptor);
    }
    LibCrypto::releaseThread();
}

void ArchiveDigest::tellWriterIfCaughtUp()
{
    if (!m_shared.writerWaits || (m_shared.failure.isEmpty() && m_shared.written - m_shared.hashed > goOnAtMost))
        return;
    m_shared.writerWaits = false;
    QMetaObject::invokeMethod(this, &DownloadFollower::caughtUp, Qt::QueuedConnection);
}

void ArchiveDigest::settle(Outcome outcome)
{
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
            m_outcome = outcome;
            emit settled();
        },
        Qt::QueuedConnection);
}
