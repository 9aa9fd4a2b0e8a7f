#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <memory>

class QSemaphore;
class QTcpServer;
class QThread;

// A real HTTP/1.1 server on 127.0.0.1 (a free port) for tests, plain or over TLS. It runs on a thread of its own, so a
// test that blocks in its event loop, or a benchmark, never stalls it. Every response closes its connection; unknown
// paths answer 404. A route may serve ranges ("Range: bytes=N-" with "If-Range") as a file host does.
class HttpTestServer
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // How the client learns where the body ends.
    enum class Framing { ContentLength, Chunked, UntilClose };

    // What one path answers.
    struct Route
    {
        int status = 200;
        QByteArray body {};
        // When set, the body is this file, streamed from disk instead of `body`.
        QString file {};
        Framing framing = Framing::ContentLength;
        // Sent after the framing headers, such as a Location.
        Headers headers {};
        // 0: as fast as the client takes it.
        qint64 bytesPerSecond = 0;
        // The connection is closed after this many body bytes, without the rest or the chunked ending; -1: never.
        qint64 closeAfter = -1;
        // After this many body bytes nothing more is sent, while the connection stays open; -1: never.
        qint64 stallAfter = -1;
        // Validators sent with every answer; empty: none.
        QByteArray etag {};
        QByteArray lastModified {};
        // Announces "Accept-Ranges: bytes" and answers "Range: bytes=N-" with 206 and the body from N, or with 416
        // when N is past its end; an If-Range that names neither validator gets the whole body with 200.
        bool ranges = false;
        // False: a range is served whatever If-Range says, as a server that ignores it would.
        bool checksIfRange = true;
    };

    enum class Transport { Plain, Tls };

    // Over TLS the server presents a self-signed certificate for 127.0.0.1, made for it, which a client must trust.
    explicit HttpTestServer(Transport transport = Transport::Plain);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Replaces what `path` answers; a request's query is ignored when matching.
    void serve(const QString& path, Route route);
    // Each request for `path` takes the next of `routes`; the last one answers every request after.
    void serveInTurn(const QString& path, QList<Route> routes);
    // A 302 to `to`.
    void redirect(const QString& path, const QUrl& to);

    // http or https, by the transport.
    QUrl url(const QString& path) const;
    // "127.0.0.1:PORT", as a code host's host.
    QString host() const;

    // Qt's own repeats of a cut request are left out of the counts (see the source).
    int requestCount(const QString& path) const;
    // The body bytes written for `path` over all its requests.
    qint64 bytesServed(const QString& path) const;
    // The headers of the last request for `path`, in the order sent; empty before the first request.
    Headers lastRequestHeaders(const QString& path) const;
    // One of them by its name in any case; empty when it was not sent.
    QByteArray lastRequestHeader(const QString& path, const QByteArray& name) const;

    // Empty for a plain server.
    QSslCertificate certificate() const { return m_certificate; }

private:
    struct Shared;
    class Connection;

    void serveUntilStopped(QSemaphore& listening);
    std::unique_ptr<QTcpServer> listen() const;

    QSslCertificate m_certificate;
    QSslKey m_key;
    std::unique_ptr<Shared> m_shared;
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
};
