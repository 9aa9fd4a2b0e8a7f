#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QSemaphore;
class QThread;

// A forward HTTP proxy on 127.0.0.1 (a free port) for tests, on a thread of its own. It takes requests in absolute
// form ("GET http://name.test/path HTTP/1.1"), hands each to the loopback server that stands for its host, relays the
// answer and records every request line that passed. A host it does not know answers 502.
class TestProxy
{
public:
    TestProxy();
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    // Requests for `hostName` (as it appears in an address, with ":port" when there is one) go to `server`, given as
    // "127.0.0.1:PORT".
    void forward(const QString& hostName, const QString& server);

    // "http://127.0.0.1:PORT", as http_proxy takes it.
    QUrl url() const;
    // The request lines as they arrived, in order.
    QStringList requestLines() const;

private:
    struct Shared;
    class Connection;

    void serveUntilStopped(QSemaphore& listening);

    std::unique_ptr<Shared> m_shared;
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
};
