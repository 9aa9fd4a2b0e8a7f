/*
 * Runs the downloader against local HTTP and TLS servers whose routes cut, stall, trickle,
 * redirect or change their answers, then looks at four things: the error, the files left in the
 * folder, the requests the server saw and the retry notices. A download collects its bytes in
 * file.bin.part, with a .json record beside it when they may be resumed, and file.bin appears or
 * changes only on success. One downloader and the servers serve all tests, while init() gives each
 * a new folder and empty notes. Timings are process-wide, so a test that changes them has to set
 * the quick ones again.
 */
#include "HttpTestServer.h"
#include "QuickTimings.h"
#include "Settle.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/ByteCount.h"
#include "base/CancelToken.h"
#include "downloads/DiskSpace.h"
#include "downloads/DownloadFollower.h"
#include "downloads/DownloadTimings.h"
#include "downloads/FileDownloader.h"
#include "downloads/TransferError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

using Framing = HttpTestServer::Framing;
using Route = HttpTestServer::Route;

namespace {

// Both halves are needed to judge a transfer: the text tells whether it failed, the code tells
// which network failure it was.
struct Ending
{
    QString error; // empty when the transfer succeeded
    // Stays NoError for failures that are not a TransferError too, such as a cancel, so this field
    // alone does not mean success.
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
};

// How a transfer ended, with the network error code of a TransferError.
template<class T> Ending endingOf(QCoro::Task<T> task)
{
    Ending ending;
    // The coroutine reaches its captures through the lambda object, a temporary that lives until
    // this statement ends. That is long enough because wait() drives the task to its end before it
    // returns.
    ending.error = Settle::wait([&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const TransferError& failure) {
            ending.code = failure.code;
            // Only the code is picked up here; the exception has to go on so that wait() can still
            // turn it into the error text.
            throw;
        }
    }());
    return ending;
}

// The size has to be a multiple of 4, because the fill works in whole 32-bit words: 3,145,740
// bytes make 786,435 words with nothing left over.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one, and some tests expect it as the
    // sign that no file was made.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover under a dotted name or a dangling
    // link would fail the comparison. The names come back sorted, which the lists of several names
    // rely on.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString statusSentence(int status)
{
    return QString("SetupError: The server answered with status %1 for 127.0.0.1.").arg(status);
}

// One call of the progress callback, stored so that a whole series can be checked after the
// transfer has ended.
struct Progress
{
    qint64 written = 0;
    // Is -1 when the server announces no length, as with chunked bodies or those ended by closing.
    qint64 expected = 0;
    double bytesPerSecond = 0;
};

// A few MB, not a multiple of any buffer size.
const QByteArray largeBody = randomBytes(3 * 1024 * 1024 + 12);
// The same length, other bytes: a new version of the file.
const QByteArray newVersion = randomBytes(largeBody.size());
// Long enough at this rate that a cancel always lands mid-body.
constexpr qint64 slowRate = 64 * 1024;
// Where most broken transfers stop. It lies well inside largeBody, leaving 2,145,740 of its
// 3,145,740 bytes to be asked for.
constexpr qint64 cut = 1'000'000;
// A limit on fetched bodies that none of these bodies reaches.
constexpr qint64 roomy = 64 * 1024 * 1024;
// The double quotes are part of the value: HTTP sends an ETag with them, and If-Range has to
// repeat it exactly.
const QByteArray etag = "\"v1\"";
const QByteArray lastModified = "Wed, 21 Oct 2015 07:28:00 GMT";

using namespace std::chrono_literals;

// What a file host serves: the body, its validator, and its ranges.
Route resumable(const QByteArray& body, qint64 closeAfter = -1)
{
    return { .body = body, .closeAfter = closeAfter, .etag = etag, .ranges = true };
}

QString notice(const QString& reason, int attempt)
{
    return QuickTimings::notice(reason, attempt);
}

// A 206 with the given Content-Range, closed after `body`.
Route partialContent(const QByteArray& contentRange, const QByteArray& body)
{
    return { .status = 206,
             .body = body,
             .framing = Framing::UntilClose,
             .headers = { { "Content-Range", contentRange } },
             .etag = etag };
}

// Sets an environment variable for one test's time.
class ScopedVariable
{
public:
    // Keeps the pointer, not a copy of the name, so the name has to outlive the object; a string
    // literal does.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
    {
        qputenv(m_name, value);
    }
    // Removes the variable and does not bring back a value it had before, so later tests find it
    // unset.
    ~ScopedVariable() { qunsetenv(m_name); }
    // A copy would unset the variable at its own end, while the first object is still meant to
    // hold it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
};

// The host:port of a port on which nothing listens.
QString closedPort()
{
    // The server ends with this function, after its host and port have been copied into the
    // result, and from then on the port refuses connections.
    const HttpTestServer gone;
    return gone.host();
}

// A follower that asks the writer to wait until it is released, and keeps what it was told.
class HoldingFollower : public DownloadFollower
{
public:
    // Taking over the kept count as the size makes a start from zero visible: after 1,000,000
    // bytes a new version sets the size back to 0 before it grows again.
    void begin(const QString& path, qint64 kept) override
    {
        beginnings.append({ path, kept });
        size = kept;
    }
    void grew(qint64 newSize) override { size = newSize; }
    bool asksToWait() override { return holding; }
    void removed() override { ++removals; }
    // The flag falls before the signal goes out, because a directly connected listener may call
    // asksToWait() from within the emit and must already get false.
    void release()
    {
        holding = false;
        emit caughtUp();
    }

    QList<QPair<QString, qint64>> beginnings;
    qint64 size = 0;
    bool holding = true;
    int removals = 0;
};

// A body of unannounced length is judged whole by its owner; these tests know how long it is.
FileDownloader::WholenessCheck wholeAt(qint64 size)
{
    // The size is captured by value, since the check is called long after this function has
    // returned.
    return [size](const QString& file) { return QFileInfo(file).size() == size; };
}

} // namespace

// A test that repeats per case has a _data twin, which Qt Test runs first to fill the rows. The
// helpers below wait for a transfer to settle, so a test reads as a plain sequence even though the
// network work runs in the event loop.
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
    void cancelOfAnotherJobDoesNothing();
    void trippedTokenAsksForNothing_data();
    void trippedTokenAsksForNothing();
    void fetchReturnsAnyStatusWithItsBody_data();
    void fetchReturnsAnyStatusWithItsBody();
    void fetchFailsOnABrokenTransfer();
    void redirectNeverLeavesHttps_data();
    void redirectNeverLeavesHttps();

    void resumesWhereTheTransferStopped_data();
    void resumesWhereTheTransferStopped();
    void startsAgainWhenTheRestCannotBeTrusted_data();
    void startsAgainWhenTheRestCannotBeTrusted();
    void retriesOnlyWhatAnotherAttemptMayMend_data();
    void retriesOnlyWhatAnotherAttemptMayMend();
    void untrustedCertificateIsNotRetried();
    void givesUpWithTheLastFailure_data();
    void givesUpWithTheLastFailure();
    void fetchRetriesABusyServer();
    void refusedConnectionIsTriedFourTimes();
    void cancelEndsTheWaitBeforeTheNextAttempt();
    void diskWithoutRoomForTheAnnouncedLength();
    void diskThatFillsUpLosesWhatWasWritten();

    void rangeNotAskedForIsTheServersFault();
    void rangeThatIsNotTheRest_data();
    void rangeThatIsNotTheRest();
    void validatorThatCannotBeSentIsNotKept_data();
    void validatorThatCannotBeSentIsNotKept();
    void recordWithAnInjectedLineIsNotResumed();
    void trickleIsAStall_data();
    void trickleIsAStall();
    void fetchStopsReadingPastItsLimit_data();
    void fetchStopsReadingPastItsLimit();
    void unreachableHostIsToldByName_data();
    void unreachableHostIsToldByName();
    void proxyFailureNamesTheProxy_data();
    void proxyFailureNamesTheProxy();
    void followerFarBehindHoldsTheTransferBack();
    void followerIsToldWhereTheFileBegins();
    void followerLetsGoOfARemovedFile_data();
    void followerLetsGoOfARemovedFile();

private:
    // Worked out at each call, because init() replaces the folder before every test and row.
    QString destination() const { return m_folder->filePath("file.bin"); }
    Ending download(const QString& path, const FileDownloader::WholenessCheck& isWhole = {},
                    const CancelToken& cancel = {});
    Ending downloadOver(const QString& path, const QByteArray& previous, const FileDownloader::WholenessCheck& isWhole);
    // Whether the download of `path` resumed bytes of an earlier transfer; fails the test when it does not succeed.
    bool resumedDownload(const QString& path);
    void noteRetries();
    // Leaves the first `cut` bytes of `path`, which serves `body`, beside the destination with their record.
    void leavePartial(const QString& path, const QByteArray& body);
    // Looks at the first notice alone, so it fits tests whose last request follows the first
    // failure. With 983,040 bytes kept it gives bytes=983040-, and without a notice value(0) falls
    // back to 0.
    QByteArray rangeAfterKept() const { return "bytes=" + QByteArray::number(m_kept.value(0)) + "-"; }
    // A path no earlier test has used, so that the server's counts are this test's own.
    QString freshPath() { return QString("/file-%1").arg(++m_paths); }

    // Lives through all tests, and so do its routes and counts; tests that count requests
    // therefore mostly take a path from freshPath().
    HttpTestServer m_server;
    HttpTestServer m_tlsServer { HttpTestServer::Transport::Tls };
    FileDownloader m_downloader;
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_notices;
    // The bytes kept at each notice, which the next attempt asks the rest after. Qt drops what it still held of a
    // body when its connection closes, so that is now and then a little less than the server sent.
    QList<qint64> m_kept;
    // Counted up before use, so the first path is /file-1 and none comes twice.
    int m_paths = 0;
};

// The TLS server's own certificate is trusted, as a real host's is through its authority; nothing else is relaxed.
void TestFileDownloader::initTestCase()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Adds to the system's authorities instead of replacing them. The default applies to
    // connections made afterwards, so it has to be set before the first test.
    tls.addCaCertificate(m_tlsServer.certificate());
    QSslConfiguration::setDefaultConfiguration(tls);
    DownloadTimings::setCurrent(QuickTimings::timings());
    // Installed once for all tests and not by init(), so a test that puts in its own handler has
    // to call this again.
    noteRetries();
}

void TestFileDownloader::noteRetries()
{
    // Both lists grow together, so m_kept[i] belongs to m_notices[i]. The size is read inside the
    // callback because the next attempt goes on writing to the same file, and a missing file
    // counts as 0.
    m_downloader.setOnRetry([this](const QString& line) {
        m_notices.append(line);
        m_kept.append(QFileInfo(destination() + ".part").size());
    });
}

// A stalled body, unlike a cut one, arrives whole up to the stall, and its request is never repeated by Qt.
void TestFileDownloader::leavePartial(const QString& path, const QByteArray& body)
{
    DownloadTimings once = QuickTimings::timings();
    // Without waits there is no second attempt, so the first stall ends the download and what has
    // arrived stays on disk.
    once.retryWaits = {};
    DownloadTimings::setCurrent(once);
    m_server.serve(path, { .body = body, .stallAfter = cut, .etag = etag, .ranges = true });
    const Ending ending = download(path);
    // Set back before the checks: a failed QCOMPARE returns at once and would leave the following
    // tests without retries.
    DownloadTimings::setCurrent(QuickTimings::timings());
    // A failure returns from this helper alone, not from the test that called it, which is why
    // callers look at QTest::currentTestFailed() afterwards.
    QCOMPARE(ending.code, QNetworkReply::TimeoutError);
    QCOMPARE(QFileInfo(destination() + ".part").size(), cut);
}

void TestFileDownloader::init()
{
    // Lies below the home folder because the disk space sentences are compared in their shortened
    // form, with ~ for home. Assigning also deletes the folder of the test before.
    m_folder = std::make_unique<QTemporaryDir>(QDir::homePath() + "/downloads-XXXXXX");
    QVERIFY(m_folder->isValid());
    // The callback an earlier test installed writes to a list on that test's stack, which is gone
    // by now, so it has to be dropped before anything is transferred.
    m_downloader.setOnProgress({});
    m_notices.clear();
    m_kept.clear();
}

Ending TestFileDownloader::download(const QString& path, const FileDownloader::WholenessCheck& isWhole,
                                    const CancelToken& cancel)
{
    // Drives the task to its end and returns how it went; the route for the path has to be served
    // before this call.
    return endingOf(m_downloader.download(m_server.url(path), destination(), isWhole, cancel));
}

// A download onto a destination that already holds `previous`.
Ending TestFileDownloader::downloadOver(const QString& path, const QByteArray& previous,
                                        const FileDownloader::WholenessCheck& isWhole)
{
    TestFiles::write(destination(), previous);
    return download(path, isWhole);
}

// False means either that the file was fetched from its start or that the download failed. In the
// second case the comparison inside has already failed the test, so a caller may negate the
// result.
bool TestFileDownloader::resumedDownload(const QString& path)
{
    const auto outcome = Settle::wait(m_downloader.download(m_server.url(path), destination(), {}, {}));
    // On failure QCOMPARE does a bare return, which a function returning bool cannot contain. The
    // lambda takes that return, and the function goes on to the next line even after a failure.
    [&] { QCOMPARE(outcome.error, QString()); }();
    // After a failure there may be no value to ask, so its presence is tested first.
    return outcome.value && outcome.value->resumed;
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
    // Neither the partial file nor its record may remain after a success.
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
    // A compressed body could not be held against its announced length.
    QCOMPARE(m_server.lastRequestHeader("/exact", "accept-encoding"), QByteArray("identity"));
}

void TestFileDownloader::followsARedirectChain()
{
    // Two redirects have to be followed before the body arrives, and the last path must be asked
    // exactly once.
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
    // The old content is longer, 32 bytes against 11, so writing over it in place without
    // shortening it would leave a visible tail.
    QCOMPARE(downloadOver("/new", "old content, longer than the new", {}).error, QString());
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
    // A 500 is not retried, unlike 502, 503 and 504, so this row ends with its first answer.
    QTest::newRow("server error") << Route { .status = 500, .body = "it broke" } << statusSentence(500)
                                  << QNetworkReply::NoError;
    // This route offers neither a validator nor ranges, so nothing can be resumed and no partial
    // file is left beside the old build.
    QTest::newRow("closed before its length")
        << Route { .body = largeBody, .closeAfter = half } << closed << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("closed before the last chunk")
        << Route { .body = largeBody, .framing = Framing::Chunked, .closeAfter = half } << closed
        << QNetworkReply::RemoteHostClosedError;
    // The cut has to win because a broken connection may be mended by another attempt, while a
    // plain 500 ends the download at once.
    QTest::newRow("a cut outranks its status") << Route { .status = 500, .body = largeBody, .closeAfter = half }
                                               << closed << QNetworkReply::RemoteHostClosedError;
    // The route redirects to its own path, so the chain goes on until Qt gives up counting.
    QTest::newRow("redirect loop") << Route { .status = 302, .headers = { { "Location", "/failing" } } }
                                   << "PlatformError: Too many redirects" << QNetworkReply::TooManyRedirectsError;
}

void TestFileDownloader::failureLeavesTheDestinationAlone()
{
    QFETCH(Route, route);
    QFETCH(QString, error);
    QFETCH(QNetworkReply::NetworkError, code);
    m_server.serve("/failing", route);
    // The check settles the chunked cut in case Qt reports no error for it: 1,572,870 bytes arrive
    // where 3,145,740 are wanted, so the file is not taken as whole.
    const Ending ending = downloadOver("/failing", "previous build", wholeAt(route.body.size()));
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

// Covers two ways a destination cannot be written. The sentence has to carry the full path, and
// nothing may be made or removed on the way.
void TestFileDownloader::unwritableDestinationNamesThePath()
{
    QFETCH(QString, name);
    QFETCH(bool, folderInItsPlace);
    if (folderInItsPlace)
        QVERIFY(QDir(m_folder->path()).mkdir(name));
    m_server.serve("/orphan", { .body = "content" });
    const QString to = m_folder->filePath(name);
    const Ending ending = endingOf(m_downloader.download(m_server.url("/orphan"), to, {}, {}));
    QVERIFY2(ending.error.startsWith("PlatformError: Cannot write " + to + ": "), qPrintable(ending.error));
    // The missing folder is not created for the download, and the folder standing in the file's
    // place stays as the one entry.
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
    // The callback refers to a list on this stack; init() takes it out again before the next test
    // transfers anything.
    m_downloader.setOnProgress([&reports](qint64 written, qint64 total, double bytesPerSecond) {
        reports.append({ written, total, bytesPerSecond });
    });
    QCOMPARE(download("/progress").error, QString());
    QVERIFY(!reports.isEmpty());
    qint64 previous = 0;
    for (const Progress& report : reports) {
        QCOMPARE(report.expected, expected);
        // Equal neighbours are allowed, a fall is not.
        QVERIFY(report.written >= previous);
        // Very early reports may come with almost no time elapsed, where a plain division could
        // give infinity or not a number.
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
    // The time counts as at least one millisecond: 1000 bytes in 0 ns are divided by 0.001 s and
    // give 1,000,000 bytes per second. The rows with 0.4 ms and exactly 1 ms give the same, and
    // from there on the real time is used, as in 5,000,000 bytes over 2 s giving 2,500,000.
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

// At slowRate the body would take about 48 seconds, so ending within one second of the cancel can
// only come from the cancel itself.
void TestFileDownloader::cancelEndsTheTransferQuickly()
{
    QFETCH(bool, fetching);
    m_server.serve("/slow", { .body = largeBody, .bytesPerSecond = slowRate });
    QElapsedTimer sinceCancel;
    CancelSource cancel;
    // Fires from the event loop that runs while endingOf() waits, so the locals it refers to are
    // still alive.
    QTimer::singleShot(300, [&] {
        sinceCancel.start();
        cancel.cancel();
    });
    const QUrl from = m_server.url("/slow");
    const Ending ending = fetching ? endingOf(m_downloader.fetch(from, roomy, cancel.token()))
                                   : endingOf(m_downloader.download(from, destination(), {}, cancel.token()));
    QCOMPARE(ending.error, QString("Cancelled"));
    // A cancel is not a network failure, so it carries no code.
    QCOMPARE(ending.code, QNetworkReply::NoError);
    // The timer becomes valid when the cancel is sent, so this proves that the transfer was still
    // running then and did not end earlier by itself.
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 1000, qPrintable(QString::number(sinceCancel.elapsed())));
    QVERIFY(entriesOf(m_folder->path()).isEmpty());
}

// A job cancelled before, or after its end, must not end the next job's transfers.
void TestFileDownloader::cancelOfAnotherJobDoesNothing()
{
    m_server.serve("/small", { .body = "small" });
    CancelSource earlier;
    earlier.cancel();
    CancelSource next;
    // The source cancelled above belongs to another job, and its state must not reach this
    // download through the shared downloader.
    QCOMPARE(download("/small", {}, next.token()).error, QString());
    // Cancels a job whose download is already over; the fetch below has to go through untouched.
    next.cancel();
    // The temporary source lives until the end of this statement, and the fetch has settled by
    // then.
    const Ending ending = endingOf(m_downloader.fetch(m_server.url("/small"), roomy, CancelSource().token()));
    QCOMPARE(ending.error, QString());
    QCOMPARE(contentOf(destination()), QByteArray("small"));
}

void TestFileDownloader::trippedTokenAsksForNothing_data()
{
    QTest::addColumn<bool>("fetching");
    QTest::newRow("download") << false;
    QTest::newRow("fetch") << true;
}

// A job cancelled before its transfer begins ends without a request.
void TestFileDownloader::trippedTokenAsksForNothing()
{
    QFETCH(bool, fetching);
    const QString path = freshPath();
    m_server.serve(path, { .body = "small" });
    CancelSource cancel;
    cancel.cancel();
    const QUrl from = m_server.url(path);
    const Ending ending = fetching ? endingOf(m_downloader.fetch(from, roomy, cancel.token()))
                                   : endingOf(m_downloader.download(from, destination(), {}, cancel.token()));
    QCOMPARE(ending.error, QString("Cancelled"));
    // The path is new, so zero means that this very transfer sent nothing at all.
    QCOMPARE(m_server.requestCount(path), 0);
    QVERIFY(entriesOf(m_folder->path()).isEmpty());
}

void TestFileDownloader::fetchReturnsAnyStatusWithItsBody_data()
{
    QTest::addColumn<Route>("route");
    QTest::newRow("checksum list") << Route { .body = "abc123  Godot_v4.3-stable_linux.x86_64.zip\n" };
    QTest::newRow("not found") << Route { .status = 404, .body = "no such release" };
    // Fetch retries this status, so the row goes through every attempt before the last answer is
    // handed back with its body.
    QTest::newRow("server error") << Route { .status = 503, .body = "try later" };
    QTest::newRow("larger than the read buffer") << Route { .body = largeBody };
    // The length of what would have been sent, with no body: not a cut transfer.
    QTest::newRow("not modified") << Route { .status = 304,
                                             .framing = Framing::UntilClose,
                                             .headers = { { "Content-Length", "5000" } } };
}

// Where download() turns a status such as 404 into an error, fetch() returns it as a result and
// leaves the judgement to its caller. What must hold is that status and body arrive unchanged.
void TestFileDownloader::fetchReturnsAnyStatusWithItsBody()
{
    QFETCH(Route, route);
    m_server.serve("/list", route);
    const Settle::Outcome<FileDownloader::Fetched> outcome
        = Settle::wait(m_downloader.fetch(m_server.url("/list"), roomy, {}));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.value->status, route.status);
    QVERIFY(outcome.value->body == route.body);
}

void TestFileDownloader::fetchFailsOnABrokenTransfer()
{
    // Any status is a result, but only with its whole body: 1000 of the announced 3,145,740 bytes
    // make this a network failure and not a 404.
    m_server.serve("/broken", { .status = 404, .body = largeBody, .closeAfter = 1000 });
    QCOMPARE(endingOf(m_downloader.fetch(m_server.url("/broken"), roomy, {})).code,
             QNetworkReply::RemoteHostClosedError);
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
    // The start is on the TLS server in both rows; the target's server decides whether the
    // redirect keeps to https or drops to plain http.
    HttpTestServer& target = toTls ? m_tlsServer : m_server;
    target.serve("/target", { .body = "over the redirect" });
    m_tlsServer.redirect("/start", target.url("/target"));
    const Ending ending = endingOf(m_downloader.download(m_tlsServer.url("/start"), destination(), {}, {}));
    QCOMPARE(ending.code, code);
    // The refusal has to come before the second request, so the plain server must not have seen
    // one.
    QCOMPARE(target.requestCount("/target"), toTls ? 1 : 0);
    QCOMPARE(QFile::exists(destination()), toTls);
}

void TestFileDownloader::resumesWhereTheTransferStopped_data()
{
    QTest::addColumn<Route>("server");
    QTest::addColumn<QByteArray>("ifRange");
    QTest::newRow("by its ETag") << resumable(largeBody) << etag;
    QTest::newRow("by its Last-Modified")
        << Route { .body = largeBody, .lastModified = lastModified, .ranges = true } << lastModified;
    // A weak ETag may not be used for a range.
    QTest::newRow("by its Last-Modified beside a weak ETag")
        << Route { .body = largeBody, .etag = "W/\"v1\"", .lastModified = lastModified, .ranges = true }
        << lastModified;
}

// The first answer breaks off after a million bytes and the second comes from the same route
// uncut, so success needs exactly one retry that asks for the missing part alone.
void TestFileDownloader::resumesWhereTheTransferStopped()
{
    const QString path = freshPath();
    QFETCH(Route, server);
    QFETCH(QByteArray, ifRange);
    Route cutShort = server;
    cutShort.closeAfter = cut;
    m_server.serveInTurn(path, { cutShort, server });
    QList<Progress> reports;
    m_downloader.setOnProgress([&reports](qint64 written, qint64 total, double bytesPerSecond) {
        reports.append({ written, total, bytesPerSecond });
    });

    QVERIFY(resumedDownload(path));
    QVERIFY(contentOf(destination()) == largeBody);
    QCOMPARE(m_server.requestCount(path), 2);
    // An exact number cannot be expected, as some bytes may be lost when the connection closes. If
    // 983,040 were kept, the retry asks for bytes=983040- and gets 2,162,700, which brings the
    // bytes served to 3,162,700 in all.
    QVERIFY(m_kept.value(0) > 0 && m_kept.value(0) <= cut);
    QCOMPARE(m_server.lastRequestHeader(path, "range"), rangeAfterKept());
    // The validator goes along so that the server sends the rest only if the file is still the
    // same, and otherwise the whole new one.
    QCOMPARE(m_server.lastRequestHeader(path, "if-range"), ifRange);
    // The second answer held only the rest.
    QCOMPARE(m_server.bytesServed(path), cut + largeBody.size() - m_kept.value(0));
    QCOMPARE(m_notices, QStringList { notice("Connection lost", 1) });
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
    // Progress counts the whole file throughout, the resumed part included.
    qint64 previous = 0;
    // The second answer announces just the length of the rest, so the kept bytes have to be added
    // to both numbers for the total to stay at 3,145,740.
    for (const Progress& report : reports) {
        QCOMPARE(report.expected, largeBody.size());
        QVERIFY(report.written >= previous);
        previous = report.written;
    }
    QCOMPARE(previous, largeBody.size());
}

void TestFileDownloader::startsAgainWhenTheRestCannotBeTrusted_data()
{
    QTest::addColumn<QList<Route>>("answers");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("askedForTheRest"); // in the last request
    const Route changed { .body = newVersion, .etag = "\"v2\"", .ranges = true };
    // Such a server hands out the rest of the new file although If-Range names the old one, so the
    // downloader has to notice the other ETag in the answer by itself.
    Route ignoresIfRange = changed;
    ignoresIfRange.checksIfRange = false;
    // Half a million bytes, fewer than the first answer normally leaves behind, so the range asked
    // for begins after this file's end.
    const QByteArray shorter = newVersion.left(cut / 2);
    // The answer is the whole body instead of the rest, so it is written from the start and no
    // third request is needed.
    QTest::newRow("the server ignores the range")
        << QList<Route> { resumable(largeBody, cut), { .body = largeBody } } << largeBody << 2 << true;
    // If-Range carries the old ETag, the server holds another, and so it answers the range request
    // with the full new file at once.
    QTest::newRow("the file changed") << QList<Route> { resumable(largeBody, cut), changed } << newVersion << 2 << true;
    // The second answer is a range of the wrong version and has to be thrown away, which costs a
    // third request, now without a range.
    QTest::newRow("the file changed and the server ignores If-Range")
        << QList<Route> { resumable(largeBody, cut), ignoresIfRange, changed } << newVersion << 3 << false;
    // The ETag is the same, so If-Range does not stop the request, yet the range cannot be met.
    // The last route is repeated for the third request, which asks for the whole file.
    QTest::newRow("the range is past the new end")
        << QList<Route> { resumable(largeBody, cut), resumable(shorter) } << shorter << 3 << false;
    // With nothing to prove that the file is still the same, the kept bytes are useless and the
    // retry asks for everything.
    QTest::newRow("no validator") << QList<Route> { { .body = largeBody, .closeAfter = cut, .ranges = true },
                                                    resumable(largeBody) }
                                  << largeBody << 2 << false;
    QTest::newRow("no byte ranges") << QList<Route> { { .body = largeBody, .closeAfter = cut, .etag = etag },
                                                      resumable(largeBody) }
                                    << largeBody << 2 << false;
    QTest::newRow("only a weak ETag") << QList<Route> {
        { .body = largeBody, .closeAfter = cut, .etag = "W/\"v1\"", .ranges = true }, resumable(largeBody)
    } << largeBody << 2 << false;
}

// Never a mix of two versions: the bytes kept are used only with the rest of the same version.
void TestFileDownloader::startsAgainWhenTheRestCannotBeTrusted()
{
    const QString path = freshPath();
    QFETCH(QList<Route>, answers);
    QFETCH(QByteArray, file);
    QFETCH(int, requests);
    QFETCH(bool, askedForTheRest);
    m_server.serveInTurn(path, answers);

    // Also false when the download fails, but the helper has then already failed the test.
    QVERIFY(!resumedDownload(path));
    QVERIFY(contentOf(destination()) == file);
    QCOMPARE(m_server.requestCount(path), requests);
    QCOMPARE(m_server.lastRequestHeader(path, "range"), askedForTheRest ? rangeAfterKept() : QByteArray());
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
}

// Broken connections, stalls and the statuses 502, 503 and 504 count as passing trouble. Every
// other status listed here is final and costs a single request.
void TestFileDownloader::retriesOnlyWhatAnotherAttemptMayMend_data()
{
    QTest::addColumn<Route>("failing");
    QTest::addColumn<QString>("reason"); // empty: not retried
    QTest::addColumn<QString>("error");
    const qint64 half = largeBody.size() / 2;
    QTest::newRow("closed mid-body") << Route { .body = largeBody, .closeAfter = half } << "Connection lost"
                                     << "";
    QTest::newRow("stalled mid-body") << Route { .body = largeBody, .stallAfter = half } << "The transfer stalled"
                                      << "";
    for (const int status : { 502, 503, 504 })
        QTest::addRow("status %d", status) << Route { .status = status, .body = "busy" }
                                           << QString("The server answered with status %1").arg(status) << "";
    for (const int status : { 404, 403, 500, 501 })
        QTest::addRow("status %d", status)
            << Route { .status = status, .body = "no" } << QString() << statusSentence(status);
}

void TestFileDownloader::retriesOnlyWhatAnotherAttemptMayMend()
{
    const QString path = freshPath();
    QFETCH(Route, failing);
    QFETCH(QString, reason);
    QFETCH(QString, error);
    // Neither answer offers ranges, so a retry fetches the whole body again; what is tested is
    // whether there is a second request.
    m_server.serveInTurn(path, { failing, { .body = largeBody } });

    QCOMPARE(download(path).error, error);
    QCOMPARE(m_notices, reason.isEmpty() ? QStringList() : QStringList { notice(reason, 1) });
    QCOMPARE(m_server.requestCount(path), reason.isEmpty() ? 1 : 2);
    // The marker means that the destination was never made, as a final failure must not leave an
    // error page under the file's name.
    QCOMPARE(contentOf(destination()), reason.isEmpty() ? QByteArray("<unreadable>") : largeBody);
}

void TestFileDownloader::untrustedCertificateIsNotRetried()
{
    // Has a certificate of its own that was not added to the trusted ones, so the handshake fails
    // before any HTTP request.
    const HttpTestServer stranger(HttpTestServer::Transport::Tls);
    const Ending ending = endingOf(m_downloader.download(stranger.url("/file"), destination(), {}, {}));
    QCOMPARE(ending.code, QNetworkReply::SslHandshakeFailedError);
    QVERIFY2(ending.error.startsWith("PlatformError: The secure connection to 127.0.0.1 failed: "),
             qPrintable(ending.error));
    // Trying again would meet the same certificate, so no attempt may be announced.
    QCOMPARE(m_notices, QStringList());
}

void TestFileDownloader::givesUpWithTheLastFailure_data()
{
    QTest::addColumn<Route>("always");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QNetworkReply::NetworkError>("code");
    QTest::addColumn<bool>("keeps"); // bytes for the next download
    // Each attempt resumes and gets this much more; four of them fall short of the whole.
    const qint64 piece = 100'000;
    // Ranges and a validator let each attempt go on from the last, so after giving up there is
    // something worth keeping.
    QTest::newRow("cut every time") << resumable(largeBody, piece) << "Connection lost"
                                    << "PlatformError: Connection closed" << QNetworkReply::RemoteHostClosedError
                                    << true;
    // The same kind of break without a validator or ranges: nothing could be asked for later, so
    // the folder has to end up empty.
    QTest::newRow("stalled every time")
        << Route { .body = largeBody, .stallAfter = piece } << "The transfer stalled"
        << "PlatformError: The server sent nothing for 0.4 s, so the transfer was given up."
        << QNetworkReply::TimeoutError << false;
    QTest::newRow("busy every time") << Route { .status = 503, .body = "busy" } << "The server answered with status 503"
                                     << statusSentence(503) << QNetworkReply::NoError << false;
}

void TestFileDownloader::givesUpWithTheLastFailure()
{
    const QString path = freshPath();
    QFETCH(Route, always);
    QFETCH(QString, reason);
    QFETCH(QString, error);
    QFETCH(QNetworkReply::NetworkError, code);
    QFETCH(bool, keeps);
    m_server.serve(path, always);

    const Ending ending = download(path);
    QVERIFY2(ending.error.startsWith(error), qPrintable(ending.error));
    QCOMPARE(ending.code, code);
    // The first attempt and three retries, which matches the three notices below; the fourth
    // failure is returned instead of announced.
    QCOMPARE(m_server.requestCount(path), 4);
    QCOMPARE(m_notices, (QStringList { notice(reason, 1), notice(reason, 2), notice(reason, 3) }));
    if (!keeps) {
        // Without bytes worth keeping, neither the partial file nor a record may stay behind.
        QCOMPARE(entriesOf(m_folder->path()), QStringList());
        return;
    }
    // The record holds the validator that a later download needs to ask for the rest, so the two
    // files only make sense together.
    QCOMPARE(entriesOf(m_folder->path()), (QStringList { "file.bin.part", "file.bin.part.json" }));
    // Read after the last attempt, which gave no notice, so this size is not in m_kept.
    const qint64 kept = QFileInfo(destination() + ".part").size();
    // Every attempt brought more.
    QVERIFY(kept > m_kept.last() && m_kept.last() > m_kept.first() && m_kept.first() > 0);
    // The next download asks for the rest.
    m_server.serve(path, resumable(largeBody));
    QVERIFY(resumedDownload(path));
    // Not rangeAfterKept(), which would give the size at the first notice; three more attempts
    // have added to the file since.
    QCOMPARE(m_server.lastRequestHeader(path, "range"), "bytes=" + QByteArray::number(kept) + "-");
    QVERIFY(contentOf(destination()) == largeBody);
}

void TestFileDownloader::fetchRetriesABusyServer()
{
    // Puts a new sequence of answers on a path that an earlier test has used, which is fine as
    // long as its requests are not counted here.
    m_server.serveInTurn("/list", { { .status = 503, .body = "busy" }, { .body = "abc  Godot.zip\n" } });
    const auto listed = Settle::wait(m_downloader.fetch(m_server.url("/list"), roomy, {}));
    QCOMPARE(listed.value->status, 200);
    QCOMPARE(listed.value->body, "abc  Godot.zip\n");
    QCOMPARE(m_notices, QStringList { notice("The server answered with status 503", 1) });

    // Once the retries are used up, the busy answer is the one returned.
    const QString path = freshPath();
    m_server.serve(path, { .status = 503, .body = "still busy" });
    const auto busy = Settle::wait(m_downloader.fetch(m_server.url(path), roomy, {}));
    // Running out of retries is no error for a fetch: the caller gets the 503 as it would any
    // other status.
    QCOMPARE(busy.value->status, 503);
    QCOMPARE(m_server.requestCount(path), 4);
}

void TestFileDownloader::refusedConnectionIsTriedFourTimes()
{
    // The local hides the function of the same name, which gives host and port but no whole URL.
    QUrl closedPort;
    {
        // The inner block ends the server before the download starts, so the port in the copied
        // URL is closed.
        const HttpTestServer gone;
        closedPort = gone.url("/file");
    }
    const Ending ending = endingOf(m_downloader.download(closedPort, destination(), {}, {}));
    QCOMPARE(ending.code, QNetworkReply::ConnectionRefusedError);
    // No server is there to count requests, so three notices have to stand for four attempts.
    QCOMPARE(m_notices,
             (QStringList { notice("Connection refused", 1), notice("Connection refused", 2),
                            notice("Connection refused", 3) }));
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
}

void TestFileDownloader::cancelEndsTheWaitBeforeTheNextAttempt()
{
    const QString path = freshPath();
    DownloadTimings patient = QuickTimings::timings();
    // One retry after ten seconds, so that a cancel which waited for the pause to run out would
    // clearly miss the one-second limit below.
    patient.retryWaits = { 10s };
    DownloadTimings::setCurrent(patient);
    m_server.serve(path, { .status = 503, .body = "busy" });
    QElapsedTimer sinceCancel;
    CancelSource cancel;
    // Takes the place of the handler that notes retries and refers to locals here, so it has to be
    // replaced again before this test returns.
    m_downloader.setOnRetry([&](const QString&) {
        // The extra 100 ms let the handler return first, so the cancel lands inside the wait and
        // not in the callback that comes before it.
        QTimer::singleShot(100, [&] {
            sinceCancel.start();
            cancel.cancel();
        });
    });

    const Ending ending = download(path, {}, cancel.token());
    DownloadTimings::setCurrent(QuickTimings::timings());
    // Comes before the checks, as a failing one returns and would leave a handler whose locals are
    // gone.
    noteRetries();
    QCOMPARE(ending.error, QString("Cancelled"));
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 1000, qPrintable(QString::number(sinceCancel.elapsed())));
    // The server was asked before the wait and not again after the cancel.
    QCOMPARE(m_server.requestCount(path), 1);
}

// The length is known from the answer's header, so a 3,145,740-byte body on a 1 MiB disk has to be
// refused with both numbers named, 3.1 MB for the need.
void TestFileDownloader::diskWithoutRoomForTheAnnouncedLength()
{
    const QString path = freshPath();
    const SmallDisk disk(m_folder->path(), 1024 * 1024);
    // Mounting may not be possible on every machine, and without the small disk the body would
    // simply fit.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.skipReason()));
    m_server.serve(path, resumable(largeBody));
    // Measured before the download, because the sentence names the room found then and a file
    // system keeps some of its size for itself.
    const qint64 free = DiskSpace::freeBytes(m_folder->path()).value();

    const Ending ending = download(path);
    QCOMPARE(ending.error,
             "SetupError: Not enough free disk space: " + ByteCount::format(largeBody.size()) + " needed, "
                 + ByteCount::format(free) + " free on the disk of ~" + m_folder->path().mid(QDir::homePath().size())
                 + ".");
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
    // Another attempt would not make room, so a full disk is not retried.
    QCOMPARE(m_notices, QStringList());
}

void TestFileDownloader::diskThatFillsUpLosesWhatWasWritten()
{
    const QString path = freshPath();
    const SmallDisk disk(m_folder->path(), 1024 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.skipReason()));
    const qint64 free = DiskSpace::freeBytes(m_folder->path()).value();
    // Without an announced length the download finds out only when the disk is full.
    m_server.serve(path, { .body = largeBody, .framing = Framing::Chunked, .etag = etag, .ranges = true });

    // With a chunked body the end alone does not prove completeness, so the check supplies the
    // length the server keeps to itself.
    const Ending ending = download(path, wholeAt(largeBody.size()));
    // How much is needed was never announced, so the sentence can give only a lower bound.
    QVERIFY2(ending.error.startsWith("SetupError: Not enough free disk space: more than "), qPrintable(ending.error));
    QVERIFY2(ending.error.endsWith(" needed, " + ByteCount::format(free) + " free on the disk of ~"
                                   + m_folder->path().mid(QDir::homePath().size()) + "."),
             qPrintable(ending.error));
    // The route offers an ETag and ranges, so the bytes could have been resumed; they go all the
    // same, because keeping them would leave the disk full.
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
    // Equality shows that the space is really given back: a removed file that something still
    // holds open would go on taking room.
    QCOMPARE(DiskSpace::freeBytes(m_folder->path()), std::optional(free));
    QCOMPARE(m_notices, QStringList());
}

void TestFileDownloader::rangeNotAskedForIsTheServersFault()
{
    const QString path = freshPath();
    // Nothing was kept for this new path, so the request named no range. Seven bytes presented as
    // 0-6 of 100 must not pass for the whole file.
    m_server.serve(path, partialContent("bytes 0-6/100", "partial"));
    QCOMPARE(download(path).error, statusSentence(206));
    QCOMPARE(m_notices, QStringList());
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
}

void TestFileDownloader::rangeThatIsNotTheRest_data()
{
    QTest::addColumn<QByteArray>("contentRange"); // KEPT: the bytes kept; LAST: the file's last byte
    QTest::addColumn<qint64>("bodyBytes"); // of the file's bytes from KEPT on, and bytes beyond its end
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("resumed");
    // Cut like a connection that closed: the rest is asked for again.
    QTest::newRow("body short of its range, total unknown")
        << QByteArray("bytes KEPT-LAST/*") << qint64(1000) << QString() << true;
    // Runs six bytes over: from byte 1,000,000 on, the file and the added word give 2,145,746
    // bytes, while the range announces 2,145,740.
    QTest::newRow("body past its range") << QByteArray("bytes KEPT-LAST/*") << qint64(largeBody.size())
                                         << statusSentence(206) << false;
    // This is the largest qint64. It can still be read as a last position, but the length of such
    // a range, last plus one, would overflow.
    QTest::newRow("range past a number's reach")
        << QByteArray("bytes KEPT-9223372036854775807/9223372036854775807") << qint64(1000) << QString() << false;
    // Twenty nines do not fit into 64 bits at all, so the header cannot be read as a range and the
    // file is fetched from its start.
    QTest::newRow("length past a number's reach")
        << QByteArray("bytes KEPT-99999999999999999999/*") << qint64(1000) << QString() << false;
}

// The bytes kept are continued only by the rest of the file, whole.
void TestFileDownloader::rangeThatIsNotTheRest()
{
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, bodyBytes);
    QFETCH(QString, error);
    QFETCH(bool, resumed);
    const QString path = freshPath();
    // Puts exactly a million bytes and their record in place, so the next download starts with a
    // range request. The odd answer is then the first thing it meets.
    leavePartial(path, largeBody);
    if (QTest::currentTestFailed())
        return;
    const qint64 kept = cut;
    // For this body KEPT-LAST becomes 1000000-3145739, since the last position is one less than
    // the size.
    contentRange.replace("KEPT", QByteArray::number(kept)).replace("LAST", QByteArray::number(largeBody.size() - 1));
    // If the odd answer is refused without an error, or stops early, the second route supplies
    // what is needed, either the rest or the whole file.
    m_server.serveInTurn(
        path, { partialContent(contentRange, (largeBody + "beyond").mid(kept, bodyBytes)), resumable(largeBody) });

    const auto outcome = Settle::wait(m_downloader.download(m_server.url(path), destination(), {}, {}));
    QCOMPARE(outcome.error, error);
    if (!error.isEmpty()) {
        // After an answer that contradicts its own range the kept bytes are given up too, so
        // nothing is left to resume.
        QCOMPARE(entriesOf(m_folder->path()), QStringList());
        return;
    }
    QCOMPARE(outcome.value->resumed, resumed);
    QVERIFY(contentOf(destination()) == largeBody);
    QCOMPARE(entriesOf(m_folder->path()), QStringList { "file.bin" });
}

void TestFileDownloader::validatorThatCannotBeSentIsNotKept_data()
{
    QTest::addColumn<Route>("cutShort");
    // A control byte is not allowed in a header value, so this ETag could not be sent back in
    // If-Range.
    QTest::newRow("an ETag with a control byte")
        << Route { .body = largeBody, .closeAfter = cut, .etag = "\"v\x01\"", .ranges = true };
    // The space after the escape also ends it; a hex digit standing there would be read as part of
    // the same character.
    QTest::newRow("a Last-Modified with a control byte") << Route {
        .body = largeBody, .closeAfter = cut, .lastModified = "Wed, 21 Oct 2015\x1b 07:28:00 GMT", .ranges = true
    };
}

void TestFileDownloader::validatorThatCannotBeSentIsNotKept()
{
    QFETCH(Route, cutShort);
    const QString path = freshPath();
    m_server.serveInTurn(path, { cutShort, resumable(largeBody) });
    // The first answer offers ranges and would be resumable but for its validator, so a full
    // second transfer shows that the validator was turned down.
    QVERIFY(!resumedDownload(path));
    QCOMPARE(m_server.lastRequestHeader(path, "range"), QByteArray());
    QCOMPARE(m_notices, QStringList { notice("Connection lost", 1) });
    QVERIFY(contentOf(destination()) == largeBody);
}

// A record changed on disk must not put a header line of its own into the request.
void TestFileDownloader::recordWithAnInjectedLineIsNotResumed()
{
    const QString path = freshPath();
    leavePartial(path, largeBody);
    if (QTest::currentTestFailed())
        return;
    const QString recordPath = destination() + ".part.json";
    QJsonObject record = QJsonDocument::fromJson(contentOf(recordPath)).object();
    // Makes sure that the record really keeps the ETag under this name; otherwise the change below
    // would alter nothing and the test would pass for no reason.
    QCOMPARE(record.value("validator").toString().toLatin1(), etag);
    // The line break would end the If-Range line and turn the remainder into a header of its own.
    record.insert("validator", QString::fromLatin1(etag + "\r\nX-Injected: yes"));
    TestFiles::write(recordPath, QJsonDocument(record).toJson());
    // Serves the range whatever If-Range says and names no validator, so a resume would be taken: the request that
    // carried the record's validator is the last one.
    m_server.serve(path, { .body = largeBody, .ranges = true, .checksIfRange = false });

    QVERIFY(!resumedDownload(path));
    QCOMPARE(m_server.lastRequestHeader(path, "x-injected"), QByteArray());
    // The doubtful record is dropped as a whole: its bytes are not asked to be continued, not even
    // without the validator.
    QCOMPARE(m_server.lastRequestHeader(path, "range"), QByteArray());
    QVERIFY(contentOf(destination()) == largeBody);
}

void TestFileDownloader::trickleIsAStall_data()
{
    QTest::addColumn<bool>("fetching");
    QTest::newRow("download") << false;
    QTest::newRow("fetch") << true;
}

// Bytes that keep coming, too few of them: never done in any reasonable time.
void TestFileDownloader::trickleIsAStall()
{
    QFETCH(bool, fetching);
    const QString path = freshPath();
    // The whole body would take ten seconds. About 80 bytes come in each 0.4 s window, so the
    // connection is never silent and a plain no-data timeout would not end it.
    m_server.serve(path, { .body = QByteArray(2000, 't'), .bytesPerSecond = 200 });
    const QUrl from = m_server.url(path);
    const Ending ending = fetching ? endingOf(m_downloader.fetch(from, roomy, {}))
                                   : endingOf(m_downloader.download(from, destination(), {}, {}));
    // The sentence differs from that of a full stall, which says that nothing was sent; how many
    // bytes came depends on timing and is left open.
    QVERIFY2(ending.error.startsWith("PlatformError: The server sent only "), qPrintable(ending.error));
    QVERIFY2(ending.error.endsWith(" bytes in 0.4 s, so the transfer was given up."), qPrintable(ending.error));
    QCOMPARE(ending.code, QNetworkReply::TimeoutError);
    const QString stalled = "The transfer stalled";
    QCOMPARE(m_notices, (QStringList { notice(stalled, 1), notice(stalled, 2), notice(stalled, 3) }));
    QCOMPARE(m_server.requestCount(path), 4);
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
}

void TestFileDownloader::fetchStopsReadingPastItsLimit_data()
{
    QTest::addColumn<Framing>("framing");
    QTest::newRow("announced length") << Framing::ContentLength;
    QTest::newRow("chunked") << Framing::Chunked;
}

void TestFileDownloader::fetchStopsReadingPastItsLimit()
{
    QFETCH(Framing, framing);
    const QString path = freshPath();
    // 64 times the limit given below, and large enough that buffers on the way cannot swallow it
    // all unnoticed.
    const QByteArray huge(64 * 1024 * 1024, 'h');
    m_server.serve(path, { .body = huge, .framing = framing });
    const auto fetched = Settle::wait(m_downloader.fetch(m_server.url(path), 1024 * 1024, {}));
    QCOMPARE(fetched.error, QString());
    // Going over the limit is a result and not an error, so the caller has to look at this flag
    // before using the body.
    QVERIFY(fetched.value->tooLarge);
    // What was read up to the limit is not handed out, so a cut body cannot be mistaken for a
    // whole one.
    QCOMPARE(fetched.value->body, QByteArray());
    // Most of the body was never even sent.
    QVERIFY2(m_server.bytesServed(path) < huge.size() / 2, qPrintable(QString::number(m_server.bytesServed(path))));
}

void TestFileDownloader::unreachableHostIsToldByName_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QNetworkReply::NetworkError>("code");
    QTest::addColumn<QString>("retryReason"); // empty: not retried
    // The address asked for includes a port, but the sentence names the host alone.
    QTest::newRow("nothing listens") << closedPort() << "127.0.0.1" << QNetworkReply::ConnectionRefusedError
                                     << "Connection refused";
    // The .invalid ending is reserved and never resolves. A name that does not exist is taken as
    // final, so this row expects no retry.
    QTest::newRow("no such host") << "nosuchhost.invalid"
                                  << "nosuchhost.invalid" << QNetworkReply::HostNotFoundError << QString();
}

void TestFileDownloader::unreachableHostIsToldByName()
{
    QFETCH(QString, host);
    QFETCH(QString, named);
    QFETCH(QNetworkReply::NetworkError, code);
    QFETCH(QString, retryReason);
    const Ending ending = endingOf(m_downloader.download(QUrl("http://" + host + "/file"), destination(), {}, {}));
    QCOMPARE(ending.error,
             "PlatformError: Could not reach " + named + ". Check the internet connection, then press Play again.");
    QCOMPARE(ending.code, code);
    // Three notices mean that all four attempts were made.
    QCOMPARE(m_notices.size(), retryReason.isEmpty() ? 0 : 3);
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
}

void TestFileDownloader::proxyFailureNamesTheProxy_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<int>("proxyAnswer"); // 0: nothing listens on the proxy's port
    QTest::addColumn<QString>("sentence"); // %1: the proxy
    QTest::addColumn<QString>("retryReason"); // empty: not retried
    const QString unreachable = "The proxy %1 could not be reached.";
    const QString password = "The proxy %1 needs a user name and password.";
    // With nothing listening the proxy may only be restarting, so these rows are retried; the rows
    // in which it answers with a refusal are final.
    QTest::newRow("https, nothing listens") << "https" << 0 << unreachable << "Connection refused";
    QTest::newRow("http, nothing listens") << "http" << 0 << unreachable << "Connection refused";
    QTest::newRow("https, the tunnel is denied")
        << "https" << 403 << "The proxy %1 refused the connection." << QString();
    QTest::newRow("https, a password is asked for") << "https" << 407 << password << QString();
    QTest::newRow("http, a password is asked for") << "http" << 407 << password << QString();
}

// The test server stands in for the proxy: it answers the tunnel's CONNECT, or the absolute request of plain http.
void TestFileDownloader::proxyFailureNamesTheProxy()
{
    QFETCH(QString, scheme);
    QFETCH(int, proxyAnswer);
    QFETCH(QString, sentence);
    QFETCH(QString, retryReason);
    HttpTestServer proxy;
    // In the rows with 0 this route is set up but never asked for, because the proxy address then
    // points to a closed port.
    const Route answer { .status = proxyAnswer,
                         .body = "no",
                         .headers = { { "Proxy-Authenticate", "Basic realm=\"proxy\"" } } };
    // The key for https is what CONNECT names, host and port. Plain http sends the full address in
    // its request line, hence the other key.
    proxy.serve("codehost.test:443", answer);
    proxy.serve("http://codehost.test/file", answer);
    const QString proxyHost = proxyAnswer == 0 ? closedPort() : proxy.host();
    // An exception list in the tester's environment could send the request past the proxy, so both
    // spellings are cleared; they stay cleared for the rest of the run.
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    const ScopedVariable through(scheme == "https" ? "https_proxy" : "http_proxy", "http://" + proxyHost.toLatin1());

    const Ending ending
        = endingOf(m_downloader.download(QUrl(scheme + "://codehost.test/file"), destination(), {}, {}));
    QCOMPARE(ending.error, "PlatformError: " + sentence.arg(proxyHost));
    QCOMPARE(m_notices,
             retryReason.isEmpty()
                 ? QStringList()
                 : (QStringList { notice(retryReason, 1), notice(retryReason, 2), notice(retryReason, 3) }));
    QCOMPARE(entriesOf(m_folder->path()), QStringList());
}

// While its follower asks it to wait, the transfer takes nothing more, however long: only the reply's bounded buffer
// and the network's hold the rest. Released, it takes the rest.
void TestFileDownloader::followerFarBehindHoldsTheTransferBack()
{
    DownloadTimings patient = QuickTimings::timings();
    // The hold below lasts longer than the usual 0.4 s stall limit, and the time spent held must
    // not end the transfer.
    patient.stallTimeout = 60s;
    DownloadTimings::setCurrent(patient);
    // More than every buffer on the way holds.
    const QByteArray body = randomBytes(64 * 1024 * 1024);
    const QString path = freshPath();
    m_server.serve(path, { .body = body });
    HoldingFollower follower;
    // The task starts running at once and goes on in the event loop. The local name hides the
    // helper download(), which would wait for the end and could take no follower.
    auto download = m_downloader.download(m_server.url(path), destination(), {}, {}, &follower);
    // Runs the event loop for half a second, in which an unheld local transfer could get far into
    // the body.
    QTest::qWait(500);
    // Copied before release(), after which the follower's size grows on.
    const qint64 toldWhileHeld = follower.size;
    QVERIFY(m_downloader.transferring());
    // Half of the body is 33,554,432 bytes. The exact amount taken before the hold depends on
    // buffers, so just this upper bound is checked.
    QVERIFY2(toldWhileHeld < body.size() / 2, qPrintable(QString::number(toldWhileHeld)));
    follower.release();
    // A task can be moved but not copied, so it is handed over here to be waited for.
    const QString error = Settle::wait(std::move(download)).error;
    DownloadTimings::setCurrent(QuickTimings::timings());
    QCOMPARE(error, QString());
    QCOMPARE(follower.size, body.size());
    QVERIFY(contentOf(destination()) == body);
}

// The file as the follower should read it: its path, and the bytes kept in it when a transfer begins.
void TestFileDownloader::followerIsToldWhereTheFileBegins()
{
    const QString path = freshPath();
    leavePartial(path, largeBody);
    // Offers the same ETag as the kept part, so the first two attempts may resume and then stall
    // again.
    const Route stallsAgain { .body = largeBody, .stallAfter = cut, .etag = etag, .ranges = true };
    m_server.serveInTurn(path, { stallsAgain, stallsAgain, { .body = newVersion, .etag = "\"v2\"", .ranges = true } });
    HoldingFollower follower;
    // This test is about the announcements alone, so the follower never asks for a pause.
    follower.holding = false;
    QCOMPARE(endingOf(m_downloader.download(m_server.url(path), destination(), {}, {}, &follower)).error, QString());
    const QString partial = destination() + ".part";
    // The rest after the kept part; after a stall, the rest after what came; then a new version from its start.
    QCOMPARE(follower.beginnings,
             (QList<QPair<QString, qint64>> { { partial, cut }, { partial, m_kept.value(0) }, { partial, 0 } }));
    // Starting over has to reset the count: the size ends at that of the new version, without the
    // old bytes added.
    QCOMPARE(follower.size, newVersion.size());
    QVERIFY(contentOf(destination()) == newVersion);
    // Starting again in the same file and moving it to its destination at the end are not
    // removals.
    QCOMPARE(follower.removals, 0);
}

void TestFileDownloader::followerLetsGoOfARemovedFile_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("removals");
    // The stall leaves bytes that a later download can ask to continue, so the file stays and the
    // follower may keep it open.
    QTest::newRow("kept for a resume") << Route { .body = largeBody, .stallAfter = cut, .etag = etag, .ranges = true }
                                       << 0;
    // Without a validator the bytes cannot be asked for later, so they are removed.
    QTest::newRow("not resumable") << Route { .body = largeBody, .stallAfter = cut } << 1;
}

// A follower's own descriptor would keep a removed file's room taken.
void TestFileDownloader::followerLetsGoOfARemovedFile()
{
    QFETCH(Route, route);
    QFETCH(int, removals);
    DownloadTimings once = QuickTimings::timings();
    // One attempt is enough: its stall is the final failure, after which the partial file is
    // either kept or removed.
    once.retryWaits = {};
    DownloadTimings::setCurrent(once);
    const QString path = freshPath();
    m_server.serve(path, route);
    HoldingFollower follower;
    // Left at true, the follower would hold the transfer back and nothing here would ever release
    // it.
    follower.holding = false;
    const Ending ending = endingOf(m_downloader.download(m_server.url(path), destination(), {}, {}, &follower));
    DownloadTimings::setCurrent(QuickTimings::timings());
    QVERIFY(!ending.error.isEmpty());
    QCOMPARE(follower.removals, removals);
    // File and notice have to agree: the partial file still exists exactly when no removal was
    // told.
    QCOMPARE(QFileInfo::exists(destination() + ".part"), removals == 0);
}

// Q_OBJECT stands in a .cpp here, so the code that moc generates for the class has to be included
// below, after the class is complete.
TARVEL_TEST_MAIN(TestFileDownloader)
#include "tst_FileDownloader.moc"
