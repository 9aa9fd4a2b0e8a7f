/*
 * Runs a listener with its own event loop on a second thread and gives each client a Connection
 * that looks up the server for the requested host. The test's thread adds hosts and reads the
 * recorded lines through Shared, which both threads use under its mutex. The constructor returns
 * only once the port is known.
 */
#include "TestProxy.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// The proxy's thread comes in through record(), the test's through forward() and requestLines(),
// so both containers are touched only with the mutex held.
struct TestProxy::Shared
{
    mutable QMutex mutex;
    QHash<QString, QString> servers;
    QStringList requestLines;

    // Notes the request line and gives the server that stands for its host; empty for an unknown host.
    QString record(const QByteArray& requestLine, const QString& host)
    {
        const QMutexLocker lock(&mutex);
        requestLines.append(QString::fromUtf8(requestLine));
        return servers.value(host);
    }
};

// One client connection: reads the request head, sends it on in origin form, then relays the answer until the server
// closes the connection, which every answer of the test server does.
class TestProxy::Connection : public QObject
{
public:
    Connection(QTcpSocket* client, Shared& shared, QObject* parent)
        : QObject(parent)
        , m_client(client)
        , m_shared(shared)
    {
        // As a child, the client socket is deleted together with this object once the client
        // disconnects.
        m_client->setParent(this);
        connect(m_client, &QTcpSocket::readyRead, this, &Connection::readRequest);
        connect(m_client, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(&m_server, &QTcpSocket::readyRead, this, [this] { m_client->write(m_server.readAll()); });
        connect(&m_server, &QTcpSocket::disconnected, this, [this] {
            // Passes on what is still unread before closing; disconnectFromHost() first sends the
            // data waiting to be written.
            m_client->write(m_server.readAll());
            m_client->disconnectFromHost();
        });
    }

private:
    void readRequest()
    {
        if (m_server.state() != QAbstractSocket::UnconnectedState) {
            m_server.write(m_client->readAll());
            return;
        }
        m_received += m_client->readAll();
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        // The head can arrive in pieces, which gather in m_received until the blank line that ends
        // it.
        if (end < 0)
            return;
        const qsizetype lineEnd = m_received.indexOf("\r\n");
        const QList<QByteArray> requestLine = m_received.left(lineEnd).split(' ');
        const QUrl target = QUrl::fromEncoded(requestLine.value(1));
        const QString authority
            = target.port() < 0 ? target.host() : target.host() + ':' + QString::number(target.port());
        const QString server = m_shared.record(m_received.left(lineEnd), authority);
        if (server.isEmpty()) {
            m_client->write("HTTP/1.1 502 Bad Gateway\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            m_client->disconnectFromHost();
            return;
        }
        const QByteArray originForm = requestLine.value(0) + ' '
            + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' ' + requestLine.value(2);
        const QByteArray forwarded = originForm + m_received.mid(lineEnd);
        connect(&m_server, &QTcpSocket::connected, this, [this, forwarded] { m_server.write(forwarded); });
        m_server.connectToHost(QHostAddress::LocalHost, server.section(':', 1).toUShort());
    }

    QTcpSocket* m_client;
    Shared& m_shared;
    QTcpSocket m_server;
    QByteArray m_received;
};

TestProxy::TestProxy()
    : m_shared(std::make_unique<Shared>())
{
    QSemaphore listening;
    m_thread.reset(QThread::create([this, &listening] { serveUntilStopped(listening); }));
    m_thread->start();
    listening.acquire();
}

TestProxy::~TestProxy()
{
    // Waiting for the thread lets the listener and its connections go while the Shared they refer
    // to still exists.
    m_thread->quit();
    m_thread->wait();
}

void TestProxy::serveUntilStopped(QSemaphore& listening)
{
    QTcpServer listener;
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
        // One signal can stand for several waiting clients, so the queue is emptied each time.
        while (QTcpSocket* client = listener.nextPendingConnection())
            new Connection(client, *m_shared, &listener);
    });
    if (!listener.listen(QHostAddress::LocalHost, 0))
        qFatal("the test proxy cannot listen: %s", qPrintable(listener.errorString()));
    // Set before the release, so url() can read it without a lock after construction.
    m_port = listener.serverPort();
    listening.release();
    // Ends with the thread's quit(); the connections go with the listener, on this thread.
    QEventLoop().exec();
}

void TestProxy::forward(const QString& hostName, const QString& server)
{
    const QMutexLocker lock(&m_shared->mutex);
    m_shared->servers.insert(hostName, server);
}

QUrl TestProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QStringList TestProxy::requestLines() const
{
    const QMutexLocker lock(&m_shared->mutex);
    return m_shared->requestLines;
}
