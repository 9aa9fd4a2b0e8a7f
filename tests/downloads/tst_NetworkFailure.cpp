/*
 * Feeds NetworkFailure::of one kind of transfer failure at a time and checks the TransferError it
 * returns. Each row of the data function gives a Qt error code, Qt's own words and whether a proxy
 * was in use, followed by the expected sentence, code and technical text. Qt Test runs the test
 * function once per row, and that function builds the matching proxy before it makes the call.
 * Nothing touches the network and the rows share no state, so a new case needs no more than a new
 * row.
 */
#include "TestMain.h"
#include "downloads/NetworkFailure.h"

#include <QTest>

using Error = QNetworkReply::NetworkError;

class TestNetworkFailure : public QObject
{
    Q_OBJECT
private slots:
    void toldWithTheHostOrTheProxy_data();
    void toldWithTheHostOrTheProxy();
};

void TestNetworkFailure::toldWithTheHostOrTheProxy_data()
{
    // Values are streamed in the order of these columns, and QFETCH finds them by name and type,
    // so a change here has to be made in the test function too.
    QTest::addColumn<Error>("error");
    QTest::addColumn<QString>("qtWords");
    QTest::addColumn<bool>("throughAProxy");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<Error>("code"); // what the retry rule reads
    QTest::addColumn<QString>("technical");
    // The host and the proxy address in these sentences repeat the arguments the test function
    // passes, so they change together.
    const QString unreachable = "Could not reach github.com. Check the internet connection, then press Play again.";
    const QString proxyUnreachable = "The proxy 127.0.0.1:3128 could not be reached.";
    QTest::newRow("host not found") << Error::HostNotFoundError << "Host github.com not found" << false << unreachable
                                    << Error::HostNotFoundError << "Host github.com not found";
    QTest::newRow("connection refused") << Error::ConnectionRefusedError << "Connection refused" << false << unreachable
                                        << Error::ConnectionRefusedError << "Connection refused";
    QTest::newRow("timed out") << Error::TimeoutError << "Socket operation timed out" << false << unreachable
                               << Error::TimeoutError << "Socket operation timed out";
    QTest::newRow("network down") << Error::TemporaryNetworkFailureError << "Temporary network failure." << false
                                  << unreachable << Error::TemporaryNetworkFailureError << "Temporary network failure.";
    // The technical text is empty when the sentence already carries Qt's words.
    QTest::newRow("TLS") << Error::SslHandshakeFailedError << "The certificate has expired" << false
                         << "The secure connection to github.com failed: The certificate has expired"
                         << Error::SslHandshakeFailedError << QString();
    QTest::newRow("anything else") << Error::RemoteHostClosedError << "Connection closed" << false
                                   << "Connection closed" << Error::RemoteHostClosedError << QString();
    // The code says nothing about a proxy here; the words alone tell this row from "other proxy
    // trouble", which has the same code and also runs through a proxy.
    QTest::newRow("proxy refused, as Qt 6.4 tells it")
        << Error::UnknownNetworkError << "Proxy connection refused" << true << proxyUnreachable
        << Error::ProxyConnectionRefusedError << "Proxy connection refused";
    QTest::newRow("proxy refused") << Error::ConnectionRefusedError << "Connection refused" << true << proxyUnreachable
                                   << Error::ProxyConnectionRefusedError << "Connection refused";
    // Qt's words name github.com, yet the proxy is blamed; the words survive in the technical
    // text.
    QTest::newRow("proxy not found") << Error::HostNotFoundError << "Host github.com not found" << true
                                     << proxyUnreachable << Error::ProxyNotFoundError << "Host github.com not found";
    QTest::newRow("proxy timed out") << Error::UnknownNetworkError << "Proxy connection timed out" << true
                                     << proxyUnreachable << Error::ProxyTimeoutError << "Proxy connection timed out";
    QTest::newRow("tunnel denied") << Error::UnknownNetworkError << "Proxy denied connection" << true
                                   << "The proxy 127.0.0.1:3128 refused the connection." << Error::UnknownProxyError
                                   << "Proxy denied connection";
    QTest::newRow("proxy password") << Error::ProxyAuthenticationRequiredError << "Proxy requires authentication"
                                    << true << "The proxy 127.0.0.1:3128 needs a user name and password."
                                    << Error::ProxyAuthenticationRequiredError << "Proxy requires authentication";
    // Words that match no known proxy trouble pass through unchanged, and so does the code.
    QTest::newRow("other proxy trouble") << Error::UnknownNetworkError << "Error communicating with HTTP proxy" << true
                                         << "Error communicating with HTTP proxy" << Error::UnknownNetworkError
                                         << QString();
    // A failed handshake is still told with the host, even with a proxy in use.
    QTest::newRow("TLS through a proxy") << Error::SslHandshakeFailedError << "The certificate has expired" << true
                                         << "The secure connection to github.com failed: The certificate has expired"
                                         << Error::SslHandshakeFailedError << QString();
}

void TestNetworkFailure::toldWithTheHostOrTheProxy()
{
    QFETCH(Error, error);
    QFETCH(QString, qtWords);
    QFETCH(bool, throughAProxy);
    QFETCH(QString, sentence);
    QFETCH(Error, code);
    QFETCH(QString, technical);
    const QNetworkProxy proxy = throughAProxy ? QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128)
                                              : QNetworkProxy(QNetworkProxy::NoProxy);
    const TransferError told = NetworkFailure::of(error, qtWords, "github.com", proxy);
    // A null and an empty QString compare equal, so a row's QString() also accepts an empty text.
    QCOMPARE(told.description, sentence);
    QCOMPARE(told.code, code);
    QCOMPARE(told.technical, technical);
}

TARVEL_TEST_MAIN(TestNetworkFailure)
#include "tst_NetworkFailure.moc"
