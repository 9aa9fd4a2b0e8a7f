#include "HttpTestServer.h"
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "downloads/FileDownloader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

using Framing = HttpTestServer::Framing;
using Route = HttpTestServer::Route;

namespace {

struct Ending
{
    QString error; // empty when the transfer succeeded
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
};

// How a transfer ended, with the network error code of a PlatformError.
template<class T> Ending endingOf(QCoro::Task<T> task)
{
    Ending ending;
    ending.error = Settle::wait([&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const PlatformError& failure) {
            ending.code = failure.networkError;
            throw;
        }
    }());
    return ending;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString statusSentence(int status)
{
    return QString("SetupError: The server answered with status %1 for 127.0.0.1.").arg(status);
}

struct Progress
{
    qint64 written = 0;
    qint64 expected = 0;
    double bytesPerSecond = 0;
};

// A few MB, not a multiple of any buffer size.
const QByteArray largeBody = randomBytes(3 * 1024 * 1024 + 12);
// Long enough at this rate that a cancel always lands mid-body.
constexpr qint64 slowRate = 64 * 1024;

} // namespace

class TestFileDownloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void bodyArrivesByteExact_data();
    void bodyArrivesByteExact();
    void followsARedirectChain();
    void replacesAnExistingFile();
    void failureLeavesTheDestinationAlone_data();
    void failureLeavesTheDestinationAlone();
    void unwritableDestinationNamesThePath_data();
    void unwritableDestinationNamesThePath();
    void reportsProgress_data();
    void reportsProgress();
    void speedDividesByAtLeastAMillisecond_data();
    void speedDividesByAtLeastAMillisecond();
    void cancelEndsTheTransferQuickly_data();
    void cancelEndsTheTransferQuickly();
    void cancelWhenIdleDoesNothing();
    void fetchReturnsAnyStatusWithItsBody_data();
    void fetchReturnsAnyStatusWithItsBody();
    void fetchFailsOnABrokenTransfer();
    void redirectNeverLeavesHttps_data();
    void redirectNeverLeavesHttps();

private:
    QString destination() const { return m_folder->filePath("file.bin"); }
    Ending download(const QString& path);
    Ending downloadOver(const QString& path, const QByteArray& previous);

    HttpTestServer m_server;
    HttpTestServer m_tlsServer { HttpTestServer::Transport::Tls };
    FileDownloader m_downloader;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// The TLS server's own certificate is trusted, as a real host's is through its authority; nothing else is relaxed.
void TestFileDownloader::initTestCase()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(m_tlsServer.certificate());
    QSslConfiguration::setDefaultConfiguration(tls);
}

void TestFileDownloader::init()
{
    m_folder = std::make_unique<QTemporaryDir>(QDir::homePath() + "/downloads-XXXXXX");
    QVERIFY(m_folder->isValid());
    m_downloader.setOnProgress({});
}

Ending TestFileDownloader::download(const QString& path)
{
    return endingOf(m_downloader.download(m_server.url(path), destination()));
}

// A download onto a destination that already holds `previous`.
Ending TestFileDownloader::downloadOver(const QString& path, const QByteArray& previous)
{
    TestFiles::write(destination(), previous);
    return download(path);
}

void TestFileDownloader::bodyArrivesByteExact_data()
{
    QTest::addColumn<Framing>("framing");
    QTest::newRow("content length") << Framing::ContentLength;
    QTest::newRow("chunked") << Framing::Chunked;
    QTest::newRow("ended by closing") << Framing::UntilClose;
}

void TestFileDownloader::bodyArrivesByteExact()
{
    QFETCH(Framing, framing);
    m_server.serve("/exact", { .body = largeBody, .framing = framing });
    QCOMPARE(download("/exact").error, QString());
    QVERIFY(contentOf(destination()) == largeBody);
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
    // A compressed body could not be held against its announced length.
    QCOMPARE(m_server.lastRequestHeader("/exact", "accept-encoding"), QByteArray("identity"));
}

void TestFileDownloader::followsARedirectChain()
{
    m_server.redirect("/first", m_server.url("/second"));
    m_server.redirect("/second", m_server.url("/third"));
    m_server.serve("/third", { .body = "arrived" });
    QCOMPARE(download("/first").error, QString());
    QCOMPARE(contentOf(destination()), QByteArray("arrived"));
    QCOMPARE(m_server.requestCount("/third"), 1);
}

void TestFileDownloader::replacesAnExistingFile()
{
    m_server.serve("/new", { .body = "new content" });
    QCOMPARE(downloadOver("/new", "old content, longer than the new").error, QString());
    QCOMPARE(contentOf(destination()), QByteArray("new content"));
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
}

void TestFileDownloader::failureLeavesTheDestinationAlone_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QNetworkReply::NetworkError>("code");
    const qint64 half = largeBody.size() / 2;
    // Qt's own text, or ours when Qt finished the cut body without an error.
    const QString closed = "PlatformError: Connection closed";
    QTest::newRow("not found") << Route { .status = 404, .body = "no such file" } << statusSentence(404)
                               << QNetworkReply::NoError;
    QTest::newRow("server error") << Route { .status = 500, .body = "it broke" } << statusSentence(500)
                                  << QNetworkReply::NoError;
    QTest::newRow("closed before its length")
        << Route { .body = largeBody, .closeAfter = half } << closed << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("closed before the last chunk")
        << Route { .body = largeBody, .framing = Framing::Chunked, .closeAfter = half } << closed
        << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("a cut outranks its status") << Route { .status = 500, .body = largeBody, .closeAfter = half }
                                               << closed << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("redirect loop") << Route { .status = 302, .headers = { { "Location", "/failing" } } }
                                   << "PlatformError: Too many redirects" << QNetworkReply::TooManyRedirectsError;
}

void TestFileDownloader::failureLeavesTheDestinationAlone()
{
    QFETCH(Route, route);
    QFETCH(QString, error);
    QFETCH(QNetworkReply::NetworkError, code);
    m_server.serve("/failing", route);
    const Ending ending = downloadOver("/failing", "previous build");
    QVERIFY2(ending.error.startsWith(error), qPrintable(ending.error));
    QCOMPARE(ending.code, code);
    QCOMPARE(contentOf(destination()), QByteArray("previous build"));
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
}

void TestFileDownloader::unwritableDestinationNamesThePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("its folder is missing") << "missing/file.bin" << false;
    QTest::newRow("a folder is in its place") << "file.bin" << true;
}

void TestFileDownloader::unwritableDestinationNamesThePath()
{
    QFETCH(QString, name);
    QFETCH(bool, folderInItsPlace);
    if (folderInItsPlace)
        QVERIFY(QDir(m_folder->path()).mkdir(name));
    m_server.serve("/orphan", { .body = "content" });
    const QString to = m_folder->filePath(name);
    const Ending ending = endingOf(m_downloader.download(m_server.url("/orphan"), to));
    QVERIFY2(ending.error.startsWith("PlatformError: Cannot write " + to + ": "), qPrintable(ending.error));
    QCOMPARE(entriesOf(m_folder->path()), folderInItsPlace ? QStringList { name } : QStringList());
}

void TestFileDownloader::reportsProgress_data()
{
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("announced length") << Framing::ContentLength << qint64(largeBody.size());
    QTest::newRow("chunked") << Framing::Chunked << qint64(-1);
    QTest::newRow("ended by closing") << Framing::UntilClose << qint64(-1);
}

void TestFileDownloader::reportsProgress()
{
    QFETCH(Framing, framing);
    QFETCH(qint64, expected);
    m_server.serve("/progress", { .body = largeBody, .framing = framing });
    QList<Progress> reports;
    m_downloader.setOnProgress([&reports](qint64 written, qint64 total, double bytesPerSecond) {
        reports.append({ written, total, bytesPerSecond });
    });
    QCOMPARE(download("/progress").error, QString());
    QVERIFY(!reports.isEmpty());
    qint64 previous = 0;
    for (const Progress& report : reports) {
        QCOMPARE(report.expected, expected);
        QVERIFY(report.written >= previous);
        QVERIFY(std::isfinite(report.bytesPerSecond) && report.bytesPerSecond >= 0);
        previous = report.written;
    }
    QCOMPARE(reports.last().written, qint64(largeBody.size()));
}

void TestFileDownloader::speedDividesByAtLeastAMillisecond_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("nanoseconds");
    QTest::addColumn<double>("bytesPerSecond");
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << 0.0;
    QTest::newRow("no time at all") << qint64(1000) << qint64(0) << 1e6;
    QTest::newRow("under a millisecond") << qint64(1000) << qint64(400000) << 1e6;
    QTest::newRow("exactly a millisecond") << qint64(1000) << qint64(1000000) << 1e6;
    QTest::newRow("two seconds") << qint64(5000000) << qint64(2000000000) << 2.5e6;
}

void TestFileDownloader::speedDividesByAtLeastAMillisecond()
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, nanoseconds);
    QFETCH(double, bytesPerSecond);
    QCOMPARE(FileDownloader::speed(bytes, nanoseconds), bytesPerSecond);
}

void TestFileDownloader::cancelEndsTheTransferQuickly_data()
{
    QTest::addColumn<bool>("fetching");
    QTest::newRow("download") << false;
    QTest::newRow("fetch") << true;
}

void TestFileDownloader::cancelEndsTheTransferQuickly()
{
    QFETCH(bool, fetching);
    m_server.serve("/slow", { .body = largeBody, .bytesPerSecond = slowRate });
    QElapsedTimer sinceCancel;
    QTimer::singleShot(300, [&] {
        sinceCancel.start();
        m_downloader.cancel();
    });
    const QUrl from = m_server.url("/slow");
    const Ending ending
        = fetching ? endingOf(m_downloader.fetch(from)) : endingOf(m_downloader.download(from, destination()));
    QCOMPARE(ending.code, QNetworkReply::OperationCanceledError);
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 1000, qPrintable(QString::number(sinceCancel.elapsed())));
    QVERIFY(entriesOf(m_folder->path()).isEmpty());
}

// A cancel with nothing running, or after the end, must not end the next transfer.
void TestFileDownloader::cancelWhenIdleDoesNothing()
{
    m_server.serve("/small", { .body = "small" });
    m_downloader.cancel();
    QCOMPARE(download("/small").error, QString());
    m_downloader.cancel();
    const Ending ending = endingOf(m_downloader.fetch(m_server.url("/small")));
    QCOMPARE(ending.error, QString());
    QCOMPARE(contentOf(destination()), QByteArray("small"));
}

void TestFileDownloader::fetchReturnsAnyStatusWithItsBody_data()
{
    QTest::addColumn<Route>("route");
    QTest::newRow("checksum list") << Route { .body = "abc123  Godot_v4.3-stable_linux.x86_64.zip\n" };
    QTest::newRow("not found") << Route { .status = 404, .body = "no such release" };
    QTest::newRow("server error") << Route { .status = 503, .body = "try later" };
    QTest::newRow("larger than the read buffer") << Route { .body = largeBody };
    // The length of what would have been sent, with no body: not a cut transfer.
    QTest::newRow("not modified") << Route { .status = 304,
                                             .framing = Framing::UntilClose,
                                             .headers = { { "Content-Length", "5000" } } };
}

void TestFileDownloader::fetchReturnsAnyStatusWithItsBody()
{
    QFETCH(Route, route);
    m_server.serve("/list", route);
    const Settle::Outcome<FileDownloader::Fetched> outcome = Settle::wait(m_downloader.fetch(m_server.url("/list")));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.value->status, route.status);
    QVERIFY(outcome.value->body == route.body);
}

void TestFileDownloader::fetchFailsOnABrokenTransfer()
{
    m_server.serve("/broken", { .status = 404, .body = largeBody, .closeAfter = 1000 });
    QCOMPARE(endingOf(m_downloader.fetch(m_server.url("/broken"))).code, QNetworkReply::RemoteHostClosedError);
}

void TestFileDownloader::redirectNeverLeavesHttps_data()
{
    QTest::addColumn<bool>("toTls");
    QTest::addColumn<QNetworkReply::NetworkError>("code");
    QTest::newRow("to http") << false << QNetworkReply::InsecureRedirectError;
    QTest::newRow("to https") << true << QNetworkReply::NoError;
}

void TestFileDownloader::redirectNeverLeavesHttps()
{
    QFETCH(bool, toTls);
    QFETCH(QNetworkReply::NetworkError, code);
    HttpTestServer& target = toTls ? m_tlsServer : m_server;
    target.serve("/target", { .body = "over the redirect" });
    m_tlsServer.redirect("/start", target.url("/target"));
    const Ending ending = endingOf(m_downloader.download(m_tlsServer.url("/start"), destination()));
    QCOMPARE(ending.code, code);
    QCOMPARE(target.requestCount("/target"), toTls ? 1 : 0);
    QCOMPARE(QFile::exists(destination()), toTls);
}

TARVEL_TEST_MAIN(TestFileDownloader)
#include "tst_FileDownloader.moc"
