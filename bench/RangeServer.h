#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <memory>

class QSemaphore;
class QTcpSocket;

// A file server on 127.0.0.1 with a thread of its own, as file hosts answer: an ETag, "Accept-Ranges: bytes", and
// for "Range: bytes=N-" the body from N on with 206, but only when the request's If-Range names the file's ETag; any
// other If-Range gets the whole file with 200, so a client whose validator is wrong pays for it. A request's path
// names the file served, unless a route maps it to another. It can send at a limited rate, cut its next answer after
// some bytes, and counts what it sends and when its last byte went out.
class RangeServer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit RangeServer(QByteArray etag = "\"bench\"");
    ~RangeServer();
    RangeServer(const RangeServer&) = delete;
    RangeServer& operator=(const RangeServer&) = delete;

    QUrl url(const QString& file) const;
    QString host() const;
    // Requests for `path` get `file`.
    void route(const QString& path, const QString& file);

    // Bytes per second for the answers that follow; 0: as fast as the client takes them.
    void setRate(qint64 bytesPerSecond);
    void cutNextAfter(qint64 bytes);
    qint64 bytesSent() const;
    int requests() const;
    int partialAnswers() const;
    // Requests for a range whose If-Range did not name the file's validator, answered with the whole file.
    int refusedRanges() const;
    // Of the answer that ended last: when its socket took the last body byte, and when that byte had left the socket
    // (nothing of the answer waits in this side's send queue any more: the client's system holds it; Linux only,
    // elsewhere the same moment).
    Clock::time_point lastByteTaken() const;
    Clock::time_point lastByteSent() const;
    void resetCounts();

private:
    struct Answer;

    void serve(QSemaphore& listening);
    void answer(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& head);
    // Opens the file the request names and works out the answer: its head, its length, its rate.
    void prepare(Answer& answer, const QByteArray& head);
    void sendMore(QTcpSocket* socket, Answer& answer);
    // Notes when the send queue has emptied, then closes the connection.
    void endWhenSent(QTcpSocket* socket);

    const QByteArray m_etag;
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, QString> m_routes;
    qint64 m_rate = 0;
    qint64 m_cutNext = -1;
    qint64 m_sent = 0;
    int m_requests = 0;
    int m_partialAnswers = 0;
    int m_refusedRanges = 0;
    Clock::time_point m_lastByteTaken;
    Clock::time_point m_lastByteSent;
};
