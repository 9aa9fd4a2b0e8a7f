/*
 * Answers HTTP requests on loopback with canned routes, and can cut, stall, throttle or range a
 * response on purpose so that a client's handling can be tested. The constructor starts a thread
 * that owns the listener and its connections. Each Connection collects one request head, asks
 * Shared which route is due, works out the status and the part of the body to send, and writes it
 * piece by piece as the socket drains. Shared is the meeting point of the two sides: tests put
 * routes in and read counts, headers and byte totals out, while the server thread takes turns and
 * notes results, all under one mutex.
 */
#include "HttpTestServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace {

// Large pieces keep a loopback benchmark limited by the client, while the socket's own buffer stays small.
constexpr qint64 pieceSize = 256 * 1024;
constexpr qint64 unsentLimit = 1024 * 1024;
constexpr int throttleTicksPerSecond = 50;
constexpr qint64 repeatWindowMilliseconds = 50;

// The parts of a request head that an answer depends on. The method is not kept, so a route
// answers alike whatever the method.
struct Request
{
    QString path;
    HttpTestServer::Headers headers;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// Takes the head without its closing blank line. "GET /a?b=1 HTTP/1.1" gives the path "/a". A
// request line without a second word gives an empty path instead of failing, because value()
// returns a default for a missing element.
Request parseRequest(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request { QString::fromUtf8(requestLine.value(1)).section('?', 0, 0), {} };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({ lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed() });
    }
    return request;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 416:
        return "Range Not Satisfiable";
    case 404:
        return "Not Found";
    default:
        return "Status " + QByteArray::number(status);
    }
}

// For ContentLength this announces the size of the whole answer even when the route will cut it,
// which is how the client can tell that bytes are missing. With UntilClose no header is sent and
// the closing connection is the only end mark.
QByteArray framingHeader(HttpTestServer::Framing framing, qint64 bodySize)
{
    switch (framing) {
    case HttpTestServer::Framing::ContentLength:
        return "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    case HttpTestServer::Framing::Chunked:
        return "Transfer-Encoding: chunked\r\n";
    case HttpTestServer::Framing::UntilClose:
        break;
    }
    return {};
}

// What one request gets: the route's status and whole body, or a part of it for a range.
struct Answer
{
    int status = 200;
    qint64 start = 0;
    qint64 length = 0;
    HttpTestServer::Headers headers;
};

// The N of "bytes=N-"; the other forms of a range are not served.
std::optional<qint64> rangeStart(const QByteArray& range)
{
    if (!range.startsWith("bytes=") || !range.endsWith('-'))
        return std::nullopt;
    bool number = false;
    // The count drops the six characters before the number and the dash after it: "bytes=400-" has
    // ten characters, so three are read from index 6. "bytes=-" leaves an empty number, which
    // fails to convert and gives nullopt.
    const qint64 start = range.mid(6, range.size() - 7).toLongLong(&number);
    return number && start >= 0 ? std::optional(start) : std::nullopt;
}

// Whether a range may be served. A request without If-Range passes; otherwise its value must equal
// one of the route's validators byte for byte.
bool ifRangeHolds(const HttpTestServer::Route& route, const Request& request)
{
    const QByteArray ifRange = request.header("If-Range");
    return !route.checksIfRange || ifRange.isEmpty() || (!route.etag.isEmpty() && ifRange == route.etag)
        || (!route.lastModified.isEmpty() && ifRange == route.lastModified);
}

HttpTestServer::Headers validatorHeaders(const HttpTestServer::Route& route)
{
    HttpTestServer::Headers headers;
    if (!route.etag.isEmpty())
        headers.emplaceBack("ETag", route.etag);
    if (!route.lastModified.isEmpty())
        headers.emplaceBack("Last-Modified", route.lastModified);
    if (route.ranges)
        headers.emplaceBack("Accept-Ranges", "bytes");
    return headers;
}

Answer answerFor(const HttpTestServer::Route& route, const Request& request, qint64 size)
{
    Answer answer { route.status, 0, size, validatorHeaders(route) };
    const std::optional<qint64> start = rangeStart(request.header("Range"));
    if (!route.ranges || route.status != 200 || !start || !ifRangeHolds(route, request))
        return answer;
    if (*start >= size) {
        answer.status = 416;
        answer.length = 0;
        answer.headers.emplaceBack("Content-Range", "bytes */" + QByteArray::number(size));
        return answer;
    }
    answer.status = 206;
    answer.start = *start;
    answer.length = size - *start;
    answer.headers.emplaceBack("Content-Range",
                               "bytes " + QByteArray::number(*start) + '-' + QByteArray::number(size - 1) + '/'
                                   + QByteArray::number(size));
    return answer;
}

// The framing uses the length of the answer, not of the route's body, so that a 206 announces only
// the part it carries.
QByteArray responseHead(const HttpTestServer::Route& route, const Answer& answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    head += "Connection: close\r\n" + framingHeader(route.framing, answer.length);
    for (const auto& [name, value] : answer.headers + route.headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

// Opens a new device for each request, so that connections to the same path each have their own
// read position. A body that cannot be opened ends the test program, since it means the test
// itself is set up wrongly.
std::unique_ptr<QIODevice> openBody(const HttpTestServer::Route& route)
{
    std::unique_ptr<QIODevice> body;
    if (route.file.isEmpty()) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(route.body);
        body = std::move(buffer);
    } else {
        body = std::make_unique<QFile>(route.file);
    }
    if (!body->open(QIODevice::ReadOnly))
        qFatal("the test server cannot read the body %s", qPrintable(route.file));
    return body;
}

QByteArray framedPiece(HttpTestServer::Framing framing, const QByteArray& piece)
{
    if (framing != HttpTestServer::Framing::Chunked)
        return piece;
    // The chunk size is hexadecimal: a full piece of 262144 bytes starts with "40000". The piece
    // must not be empty, as a chunk of size 0 would end the body.
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

// Owns an OpenSSL object and frees it with the function named in the type, so that each early exit
// and return releases it.
template<class T, void (*release)(T*)> using OpenSslHandle = std::unique_ptr<T, decltype([](T* p) { release(p); })>;

QByteArray pemOf(const std::function<int(BIO*)>& write)
{
    const OpenSslHandle<BIO, BIO_free_all> memory(BIO_new(BIO_s_mem()));
    if (!memory || write(memory.get()) != 1)
        qFatal("the test server cannot write its TLS identity");
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &data);
    // The data still belongs to the memory BIO, so it is copied here before the handle frees it.
    return QByteArray(data, size);
}

// Clients match an IP address against this extension. X509_add_ext adds a copy, so the handle
// still frees its own extension.
void addSubjectAltName(X509* certificate, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const OpenSslHandle<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, value));
    if (!extension || X509_add_ext(certificate, extension.get(), -1) != 1)
        qFatal("the test server cannot name 127.0.0.1 in its certificate");
}

// A certificate for 127.0.0.1 signed by its own key, valid from a minute ago for a day.
std::pair<QSslCertificate, QSslKey> selfSignedIdentity()
{
    const OpenSslHandle<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    const OpenSslHandle<X509, X509_free> certificate(X509_new());
    if (!key || !certificate)
        qFatal("the test server cannot make its TLS key");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 60 * 60);
    X509_set_pubkey(certificate.get(), key.get());
    // The name belongs to the certificate, so the entry goes straight into it and nothing is freed
    // here. Using the same name as issuer makes the certificate its own issuer.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    addSubjectAltName(certificate.get(), "IP:127.0.0.1");
    // Signing comes last because the signature covers everything set above; a later change would
    // make it invalid.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        qFatal("the test server cannot sign its certificate");
    // PEM is the bridge between the libraries: OpenSSL writes it and Qt's classes read it, so no
    // OpenSSL object outlives this function.
    const QByteArray certificatePem = pemOf([&](BIO* out) { return PEM_write_bio_X509(out, certificate.get()); });
    const QByteArray keyPem = pemOf(
        [&](BIO* out) { return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return { QSslCertificate(certificatePem), QSslKey(keyPem, QSsl::Ec) };
}

} // namespace

// What the server thread and the test's thread share. Every access to the tables takes the mutex,
// and routes are handed out as copies, so a test may replace a route while a connection is still
// sending the old one.
struct HttpTestServer::Shared
{
    // What one request is answered with.
    struct Taken
    {
        Route route;
        bool repeat = false;
    };
    // The last request of a path whose answer was cut, and when its connection closed.
    struct Cut
    {
        Headers headers;
        Route route;
        QElapsedTimer since;
    };

    mutable QMutex mutex;
    QHash<QString, QList<Route>> routes;
    QHash<QString, int> counts;
    QHash<QString, Headers> lastHeaders;
    QHash<QString, qint64> served;
    QHash<QString, Cut> cuts;

    // Notes the request and gives what its path answers now. Qt 6.4 now and then sends a request once more by
    // itself right after its connection was cut (measured: within a few milliseconds, while a client's own retry
    // waits far longer); such a repeat gets the answer of the request it repeats, takes no turn and is not counted.
    Taken record(const Request& request)
    {
        const QMutexLocker lock(&mutex);
        const auto cut = cuts.constFind(request.path);
        if (cut != cuts.cend() && cut->headers == request.headers && cut->since.elapsed() < repeatWindowMilliseconds)
            return { cut->route, true };
        // Counted before the route is looked up, so requests for unknown paths are counted too.
        ++counts[request.path];
        lastHeaders[request.path] = request.headers;
        QList<Route>& inTurn = routes[request.path];
        if (inTurn.isEmpty())
            return { Route { .status = 404, .body = "Not found\n" } };
        // The last route stays in the list. With A and B queued, the first request takes A, and
        // the second and all later ones get B.
        return { inTurn.size() > 1 ? inTurn.takeFirst() : inTurn.first() };
    }

    void noteCut(const QString& path, const Headers& headers, const Route& route)
    {
        const QMutexLocker lock(&mutex);
        // Only the latest cut of a path is kept; a new one replaces it and starts the clock
        // afresh.
        cuts[path] = { headers, route, {} };
        cuts[path].since.start();
    }

    void addServed(const QString& path, qint64 bytes)
    {
        const QMutexLocker lock(&mutex);
        served[path] += bytes;
    }
};

// One client connection: reads the request head, then streams the answer in pieces as the socket drains.
class HttpTestServer::Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, Shared& shared, QObject* parent)
        : QObject(parent)
        , m_socket(socket)
        , m_shared(shared)
    {
        // The socket becomes a child, so deleting the connection deletes it too.
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readRequest);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &Connection::sendBody);
        connect(m_socket, &QTcpSocket::disconnected, this, [this] {
            // Only a cut made by this server is noted: a client that hangs up first leaves
            // m_finished false. A cut repeat is not noted either, so repeats do not prolong the
            // window.
            if (m_finished && !m_complete && !m_repeat)
                m_shared.noteCut(m_path, m_headers, m_route);
            deleteLater();
        });
        connect(&m_throttle, &QTimer::timeout, this, &Connection::allowMore);
        // A TLS server hands the socket over after its handshake, when the request may have arrived already.
        readRequest();
    }

private:
    void readRequest()
    {
        // An open body means the request has been taken. Anything the client sends afterwards is
        // ignored, so one connection is counted once.
        if (m_body)
            return;
        // The head may arrive in several parts, so they are gathered until the blank line is seen.
        m_received += m_socket->readAll();
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const Request request = parseRequest(m_received.left(end));
        m_path = request.path;
        m_headers = request.headers;
        const Shared::Taken taken = m_shared.record(request);
        m_route = taken.route;
        m_repeat = taken.repeat;
        respond(m_route, request);
    }

    void respond(const Route& route, const Request& request)
    {
        m_framing = route.framing;
        m_body = openBody(route);
        const Answer answer = answerFor(route, request, m_body->size());
        m_body->seek(answer.start);
        // A limit counts from the start of the answer, not of the file, and matters only if it
        // falls inside. For an answer of 600 bytes, closeAfter 100 cuts it, while closeAfter 600
        // lets it complete. If both limits fall inside, closing wins over stalling.
        const auto within = [&answer](qint64 limit) { return limit >= 0 && limit < answer.length; };
        m_complete = !within(route.closeAfter) && !within(route.stallAfter);
        m_stalls = !within(route.closeAfter) && within(route.stallAfter);
        m_unsent = m_complete ? answer.length : within(route.closeAfter) ? route.closeAfter : route.stallAfter;
        if (route.bytesPerSecond > 0) {
            // 100000 bytes per second become 2000 per tick of 20 ms. The minimum of 1 keeps rates
            // below 50 from rounding to zero, which would never send anything.
            m_allowancePerTick = std::max<qint64>(1, route.bytesPerSecond / throttleTicksPerSecond);
            m_allowance = 0;
            m_throttle.start(1000 / throttleTicksPerSecond);
        }
        m_socket->write(responseHead(route, answer));
        // Called directly because an empty body has nothing to wait for and must finish at once.
        sendBody();
    }

    void allowMore()
    {
        m_allowance += m_allowancePerTick;
        sendBody();
    }

    void sendBody()
    {
        // bytesWritten also arrives while the socket drains after finish(), which must not run
        // twice.
        if (!m_body || m_finished)
            return;
        // The buffer is checked before each piece, so it may pass the limit by one piece. When the
        // loop stops early, bytesWritten or the next throttle tick resumes it.
        while (m_unsent > 0 && m_allowance > 0 && m_socket->bytesToWrite() < unsentLimit) {
            const QByteArray piece = m_body->read(std::min({ pieceSize, m_unsent, m_allowance }));
            if (piece.isEmpty())
                qFatal("the test server could not read its body");
            m_socket->write(framedPiece(m_framing, piece));
            if (!m_repeat)
                m_shared.addServed(m_path, piece.size());
            m_unsent -= piece.size();
            m_allowance -= piece.size();
        }
        // A stalled answer stops here without finishing, and the connection stays open until the
        // client leaves or the server ends.
        if (m_unsent == 0 && !m_stalls)
            finish();
    }

    // A cut body ends without the chunked ending; either way the connection closes once the socket is drained.
    void finish()
    {
        // Set before disconnecting, because the disconnected signal may come from within that call
        // and its handler reads this flag.
        m_finished = true;
        m_throttle.stop();
        if (m_complete && m_framing == Framing::Chunked)
            m_socket->write("0\r\n\r\n");
        m_socket->disconnectFromHost();
    }

    QTcpSocket* m_socket;
    Shared& m_shared;
    QByteArray m_received;
    QString m_path;
    Headers m_headers;
    Route m_route;
    bool m_repeat = false;
    std::unique_ptr<QIODevice> m_body;
    Framing m_framing = Framing::ContentLength;
    bool m_complete = true;
    bool m_stalls = false;
    bool m_finished = false;
    // Body bytes still to write before the answer ends, is cut or stalls.
    qint64 m_unsent = 0;
    // Practically unlimited unless the route sets a rate, in which case respond() starts it at
    // zero.
    qint64 m_allowance = std::numeric_limits<qint64>::max();
    qint64 m_allowancePerTick = 0;
    QTimer m_throttle;
};

HttpTestServer::HttpTestServer(Transport transport)
    : m_shared(std::make_unique<Shared>())
{
    if (transport == Transport::Tls)
        std::tie(m_certificate, m_key) = selfSignedIdentity();
    QSemaphore listening;
    m_thread.reset(QThread::create([this, &listening] { serveUntilStopped(listening); }));
    m_thread->start();
    // Waits until the thread has stored the port, so url() and host() are valid once the
    // constructor returns and need no lock.
    listening.acquire();
}

// Waiting for the thread means its connections are gone before the shared state they refer to is
// destroyed.
HttpTestServer::~HttpTestServer()
{
    m_thread->quit();
    m_thread->wait();
}

// A TLS server hands over a connection once its handshake is done.
std::unique_ptr<QTcpServer> HttpTestServer::listen() const
{
    if (m_certificate.isNull())
        return std::make_unique<QTcpServer>();
    auto listener = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate);
    tls.setPrivateKey(m_key);
    listener->setSslConfiguration(tls);
    return listener;
}

void HttpTestServer::serveUntilStopped(QSemaphore& listening)
{
    // Created on this thread so that the listener and its sockets get their events here.
    const std::unique_ptr<QTcpServer> listener = listen();
    // Unlike newConnection, this also tells of a TLS connection, whose socket is ready only after the handshake.
    QObject::connect(listener.get(), &QTcpServer::pendingConnectionAvailable, listener.get(), [this, &listener] {
        while (QTcpSocket* socket = listener->nextPendingConnection())
            new Connection(socket, *m_shared, listener.get());
    });
    if (!listener->listen(QHostAddress::LocalHost, 0))
        qFatal("the test server cannot listen: %s", qPrintable(listener->errorString()));
    m_port = listener->serverPort();
    listening.release();
    // Ends with the thread's quit(); the connections go with the listener, on this thread.
    QEventLoop().exec();
}

void HttpTestServer::serve(const QString& path, Route route)
{
    serveInTurn(path, { std::move(route) });
}

void HttpTestServer::serveInTurn(const QString& path, QList<Route> routes)
{
    const QMutexLocker lock(&m_shared->mutex);
    // Replacing the list restarts the turns, but the counts and byte totals of the path carry on.
    // An empty list makes the path answer 404.
    m_shared->routes.insert(path, std::move(routes));
}

void HttpTestServer::redirect(const QString& path, const QUrl& to)
{
    serve(path, Route { .status = 302, .body = "Moved\n", .headers = { { "Location", to.toEncoded() } } });
}

QUrl HttpTestServer::url(const QString& path) const
{
    return QUrl((m_certificate.isNull() ? "http://" : "https://") + host() + path);
}

QString HttpTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

int HttpTestServer::requestCount(const QString& path) const
{
    const QMutexLocker lock(&m_shared->mutex);
    return m_shared->counts.value(path);
}

qint64 HttpTestServer::bytesServed(const QString& path) const
{
    const QMutexLocker lock(&m_shared->mutex);
    return m_shared->served.value(path);
}

HttpTestServer::Headers HttpTestServer::lastRequestHeaders(const QString& path) const
{
    const QMutexLocker lock(&m_shared->mutex);
    return m_shared->lastHeaders.value(path);
}

QByteArray HttpTestServer::lastRequestHeader(const QString& path, const QByteArray& name) const
{
    // Works on a copy taken under the lock, so the search itself needs none.
    for (const auto& [header, value] : lastRequestHeaders(path))
        if (header.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}
