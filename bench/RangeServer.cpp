/*
 * Serves files over HTTP to the benchmarks from a thread that runs its own listener, sockets and
 * timers in one event loop. A connection's bytes are gathered until the request head is complete;
 * then the answer is worked out, its head written, and its body fed to the socket piece by piece
 * as the queue drains or timer ticks grant more. Once the body has gone, a poll waits for the
 * system's send queue and closes the connection. Settings and counts are shared with the calling
 * thread under one mutex, and an answer takes its rate and cut when its request is handled, so
 * both must be set before the request.
 */
#include "RangeServer.h"

#include <QEventLoop>
#include <QFile>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <limits>

#ifdef __linux__
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace {

constexpr qint64 piece = 256 * 1024;
constexpr int ticksPerSecond = 1000;

} // namespace

// One answer under way; it lives as long as its socket.
struct RangeServer::Answer
{
    QByteArray head;
    qint64 rate = 0;
    QFile file;
    qint64 unsent = 0;
    // Without a rate this never runs out in practice; respond() sets it to 0 when ticks are to
    // hand it out.
    qint64 allowance = std::numeric_limits<qint64>::max();
    // Ticks and bytesWritten may call sendMore() again after the end; this keeps a second poll
    // from starting.
    bool ended = false;
};

RangeServer::RangeServer(QByteArray etag)
    : m_etag(std::move(etag))
{
    QSemaphore listening;
    m_thread.reset(QThread::create([this, &listening] { serve(listening); }));
    m_thread->start();
    // Waits until serve() has set m_port, so url() and host() can read it without the lock.
    listening.acquire();
}

RangeServer::~RangeServer()
{
    m_thread->quit();
    // The thread uses this object's members, so it must have ended before they are destroyed.
    m_thread->wait();
}

QUrl RangeServer::url(const QString& file) const
{
    return QUrl(QStringLiteral("http://%1%2").arg(host(), file));
}

QString RangeServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void RangeServer::route(const QString& path, const QString& file)
{
    const QMutexLocker lock(&m_mutex);
    m_routes.insert(path, file);
}

void RangeServer::setRate(qint64 bytesPerSecond)
{
    const QMutexLocker lock(&m_mutex);
    m_rate = bytesPerSecond;
}

void RangeServer::cutNextAfter(qint64 bytes)
{
    const QMutexLocker lock(&m_mutex);
    // Counts body bytes only: 0 ends the answer right after its head, and a negative value means
    // no cut.
    m_cutNext = bytes;
}

qint64 RangeServer::bytesSent() const
{
    const QMutexLocker lock(&m_mutex);
    return m_sent;
}

int RangeServer::requests() const
{
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

int RangeServer::partialAnswers() const
{
    const QMutexLocker lock(&m_mutex);
    return m_partialAnswers;
}

int RangeServer::refusedRanges() const
{
    const QMutexLocker lock(&m_mutex);
    return m_refusedRanges;
}

RangeServer::Clock::time_point RangeServer::lastByteTaken() const
{
    const QMutexLocker lock(&m_mutex);
    return m_lastByteTaken;
}

RangeServer::Clock::time_point RangeServer::lastByteSent() const
{
    const QMutexLocker lock(&m_mutex);
    return m_lastByteSent;
}

void RangeServer::resetCounts()
{
    const QMutexLocker lock(&m_mutex);
    m_sent = 0;
    m_requests = 0;
    m_partialAnswers = 0;
    m_refusedRanges = 0;
}

void RangeServer::serve(QSemaphore& listening)
{
    // Made here, not in the constructor, so that its events and those of its sockets arrive in
    // this thread's loop.
    QTcpServer listener;
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
        while (QTcpSocket* socket = listener.nextPendingConnection())
            answer(socket);
    });
    listener.listen(QHostAddress::LocalHost, 0);
    m_port = listener.serverPort();
    // The semaphore belongs to the constructor, which may return from here on, so it must not be
    // touched again.
    listening.release();
    QEventLoop().exec();
}

void RangeServer::answer(QTcpSocket* socket)
{
    // Shared between calls, as a request head may arrive in several parts.
    auto head = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
        *head += socket->readAll();
        const qsizetype end = head->indexOf("\r\n\r\n");
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        respond(socket, head->left(end));
    });
}

void RangeServer::respond(QTcpSocket* socket, const QByteArray& head)
{
    // Held by the socket's connections, and gone with the socket.
    auto answer = std::make_shared<Answer>();
    prepare(*answer, head);
    socket->write(answer->head);
    if (answer->rate > 0) {
        answer->allowance = 0;
        auto* ticks = new QTimer(socket);
        QObject::connect(ticks, &QTimer::timeout, socket, [this, socket, answer] {
            // At 5,000,000 bytes per second each 1 ms tick grants 5000 bytes; the floor of 1 keeps
            // rates below 1000 moving. What is not used adds up.
            answer->allowance += std::max<qint64>(1, answer->rate / ticksPerSecond);
            sendMore(socket, *answer);
        });
        ticks->setTimerType(Qt::PreciseTimer);
        ticks->start(1000 / ticksPerSecond);
    }
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, answer] { sendMore(socket, *answer); });
    sendMore(socket, *answer);
}

void RangeServer::prepare(Answer& answer, const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QString path = QString::fromLatin1(lines.value(0).split(' ').value(1));
    {
        const QMutexLocker lock(&m_mutex);
        answer.file.setFileName(m_routes.value(path, path));
    }
    if (!answer.file.open(QIODevice::ReadOnly))
        qFatal("the bench server cannot read %s", qPrintable(answer.file.fileName()));
    const qint64 size = answer.file.size();
    qint64 start = 0;
    QByteArray ifRange;
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        // "Range: bytes=400-" leaves "400-" after 13 characters and 400 without the dash. With an
        // end given, as in "bytes=5-9", the conversion fails and yields 0: the whole file.
        if (trimmed.toLower().startsWith("range: bytes="))
            start = trimmed.mid(13).chopped(1).toLongLong();
        if (trimmed.toLower().startsWith("if-range:"))
            ifRange = trimmed.mid(9).trimmed();
    }
    // A validator that is not the file's: the file has changed since, so the whole of it is the answer.
    const bool refused = start > 0 && !ifRange.isEmpty() && ifRange != m_etag;
    if (refused)
        start = 0;
    start = std::min(start, size);
    answer.file.seek(start);
    // For 1000 bytes from 400 on: "bytes 400-999/1000", with a Content-Length of 600.
    answer.head = start > 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(start) + '-'
            + QByteArray::number(size - 1) + '/' + QByteArray::number(size) + "\r\n"
                            : QByteArray("HTTP/1.1 200 OK\r\n");
    answer.head += "Connection: close\r\nETag: " + m_etag
        + "\r\nAccept-Ranges: bytes\r\nContent-Length: " + QByteArray::number(size - start) + "\r\n\r\n";
    answer.unsent = size - start;
    const QMutexLocker lock(&m_mutex);
    ++m_requests;
    if (start > 0)
        ++m_partialAnswers;
    if (refused)
        ++m_refusedRanges;
    // The head already promises the full length, so a cut answer reaches the client as a
    // connection closed too early. The cut is used up by this one request.
    if (m_cutNext >= 0)
        answer.unsent = std::min(answer.unsent, m_cutNext);
    m_cutNext = -1;
    answer.rate = m_rate;
}

void RangeServer::sendMore(QTcpSocket* socket, Answer& answer)
{
    // Stops reading the file once 1 MiB waits in the socket, so a slow client does not pull the
    // whole file into memory; bytesWritten resumes it.
    while (answer.unsent > 0 && answer.allowance > 0 && socket->bytesToWrite() < 4 * piece) {
        const QByteArray data = answer.file.read(std::min({ piece, answer.unsent, answer.allowance }));
        if (data.isEmpty())
            qFatal("the bench server cannot read %s", qPrintable(answer.file.fileName()));
        socket->write(data);
        answer.unsent -= data.size();
        answer.allowance -= data.size();
        const QMutexLocker lock(&m_mutex);
        m_sent += data.size();
    }
    // Bytes may still wait in Qt's own buffer, the head's included; the bytesWritten that follows
    // comes back here, which also ends an answer with an empty body.
    if (answer.unsent > 0 || answer.ended || socket->bytesToWrite() > 0)
        return;
    answer.ended = true;
    {
        const QMutexLocker lock(&m_mutex);
        m_lastByteTaken = Clock::now();
    }
    endWhenSent(socket);
}

void RangeServer::endWhenSent(QTcpSocket* socket)
{
    // Polled on every turn of this thread's event loop: the queue empties as fast as the client reads.
    auto* poll = new QTimer(socket);
    QObject::connect(poll, &QTimer::timeout, socket, [this, socket, poll] {
#ifdef __linux__
        int unsent = 0;
        // SIOCOUTQ counts the bytes the peer has not yet acknowledged. If the call fails, the
        // queue is taken as empty, so the connection still closes.
        if (::ioctl(static_cast<int>(socket->socketDescriptor()), SIOCOUTQ, &unsent) == 0 && unsent > 0)
            return;
#endif
        poll->stop();
        {
            const QMutexLocker lock(&m_mutex);
            m_lastByteSent = Clock::now();
        }
        socket->disconnectFromHost();
    });
    poll->start(0);
}
