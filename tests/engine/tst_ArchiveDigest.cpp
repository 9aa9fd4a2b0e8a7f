/*
 * Checks a SHA-512 digest that a separate thread computes from a file while that file is still
 * being written. The first tests play the writer themselves: begin() names the file and the length
 * already there, grew() tells the new total length after each write, and finish() yields the
 * digest and byte count, or an error. Others replace, truncate or remove the file, cancel the
 * wait, or destroy the digest in mid-read. The last test hands the digest to a FileDownloader as
 * its follower and compares the result with the finished download, across resumes, stalls and new
 * versions.
 */
#include "HttpTestServer.h"
#include "QuickTimings.h"
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/CancelToken.h"
#include "downloads/DownloadTimings.h"
#include "downloads/FileDownloader.h"
#include "engine/ArchiveDigest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using Route = HttpTestServer::Route;

namespace {

// Lower-case hexadecimal, 128 characters, the form in which the digest reports its result.
QString hexOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex();
}

// `size` has to be a multiple of 4: the generator fills whole 32-bit words, and bytes left over
// would stay uninitialised. The archive's 3,145,740 bytes make 786,435 words.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Large enough that the thread takes a while over it, whatever the machine.
constexpr qint64 largeFileSize = 64 * 1024 * 1024;

// A file of `size` bytes, written in pieces so that the test holds none of it in memory.
void writeLargeFile(const QString& path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The same 4 MiB are written over and over, 16 times for 64 MiB; the minimum shortens the last
    // piece when `size` is no multiple of it.
    const QByteArray piece = randomBytes(4 * 1024 * 1024);
    for (qint64 written = 0; written < size; written += piece.size())
        QCOMPARE(file.write(piece.constData(), std::min<qint64>(piece.size(), size - written)),
                 std::min<qint64>(piece.size(), size - written));
}

// The descriptors of this process open on `path`, removed or not.
int descriptorsOf(const QString& path)
{
    // /proc shows resolved paths, so links in the folder have to be resolved for the comparison.
    // Only the folder is made canonical, because the file itself may be gone, and a missing file
    // has no canonical path.
    const QString canonical = QFileInfo(QFileInfo(path).path()).canonicalFilePath() + '/' + QFileInfo(path).fileName();
    int count = 0;
    const QDir descriptors("/proc/self/fd");
    // System keeps links with no existing target in the list, such as those of a removed file.
    for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
        // Linux appends " (deleted)" to the target once the file is removed while still open. Each
        // match adds one.
        count += target == canonical || target == canonical + " (deleted)";
    }
    return count;
}

// Linux keeps one folder per running thread there.
qsizetype threadsOfThisProcess()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

const QByteArray etag = "\"v1\"";
// Several of the thread's pieces, and of the reply's buffer; not a multiple of either.
const QByteArray archive = randomBytes(3 * 1024 * 1024 + 12);
// As long as `archive`, so the length alone cannot tell the two apart.
const QByteArray otherArchive = randomBytes(archive.size());
constexpr qint64 kept = 1'000'000;

// Ranges let a client ask for the rest only, and the etag lets it make sure that the rest belongs
// to the same version.
Route resumable(const QByteArray& body)
{
    return { .body = body, .etag = etag, .ranges = true };
}

} // namespace

class TestArchiveDigest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void digestOfWhatIsWritten_data();
    void digestOfWhatIsWritten();
    void aNewBeginningStartsTheDigestAgain();
    void aResumeTakesUpTheDigestOnlyInTheSameFile_data();
    void aResumeTakesUpTheDigestOnlyInTheSameFile();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void asksTheWriterToWaitOnlyPastTheKeptPart_data();
    void asksTheWriterToWaitOnlyPastTheKeptPart();
    void removedFileIsLetGo();
    void cancelEndsTheFinish();
    void destroyingItEndsItsThread();

    void downloadIsDigestedAsWritten_data();
    void downloadIsDigestedAsWritten();

private:
    // The name under which the downloader keeps the partial of "archive.zip"; tests without a
    // download use it too.
    QString file() const { return m_folder->filePath("archive.zip.part"); }
    // Appends `bytes` to the file and tells the digest.
    void append(QFile& writer, ArchiveDigest& digest, const QByteArray& bytes);
    // Leaves the first `kept` bytes of `archive`, served at `path`, beside the destination with their record.
    void leavePartial(const QString& path);

    std::unique_ptr<QTemporaryDir> m_folder;
    // Lives as long as the test object, so its routes outlast a single row.
    HttpTestServer m_server;
    // Numbers the served paths, so that no row meets a route or a state left by an earlier one.
    int m_paths = 0;
};

// Runs before each test and each data row. Replacing the folder deletes the former one with its
// files, so no partial is carried over.
void TestArchiveDigest::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    m_folder = std::make_unique<QTemporaryDir>(QDir::homePath() + "/digest-XXXXXX");
    QVERIFY(m_folder->isValid());
}

// The order matters: the digest reads from the file, so the bytes have to be there before it hears
// of them. It is told the total length, kept part included, not the number of bytes added.
void TestArchiveDigest::append(QFile& writer, ArchiveDigest& digest, const QByteArray& bytes)
{
    QCOMPARE(writer.write(bytes), bytes.size());
    QVERIFY(writer.flush());
    digest.grew(writer.size());
}

void TestArchiveDigest::digestOfWhatIsWritten_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("keptBytes");
    QTest::addColumn<int>("steps");
    // With no steps the loop in the test does not run, so nothing is divided by zero and begin()
    // alone has to suffice.
    QTest::newRow("empty") << qint64(0) << qint64(0) << 0;
    QTest::newRow("written in steps") << qint64(archive.size()) << qint64(0) << 7;
    QTest::newRow("a kept part, then the rest in steps") << qint64(archive.size()) << kept << 5;
    QTest::newRow("all of it kept") << qint64(archive.size()) << qint64(archive.size()) << 0;
}

void TestArchiveDigest::digestOfWhatIsWritten()
{
    QFETCH(qint64, size);
    QFETCH(qint64, keptBytes);
    QFETCH(int, steps);
    const QByteArray content = archive.left(size);
    QFile writer(file());
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // The kept part has to be in the file before begin() announces it.
    QCOMPARE(writer.write(content.left(keptBytes)), keptBytes);
    ArchiveDigest digest;
    digest.begin(file(), keptBytes);
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step end exactly at `size`. With 1,000,000
        // bytes kept and 5 steps, the first ends at 1,000,000 + 2,145,740 / 5 = 1,429,148.
        const qint64 end = keptBytes + (size - keptBytes) * step / steps;
        append(writer, digest, content.mid(writer.size(), end - writer.size()));
    }
    const auto outcome = Settle::wait(digest.finish({}));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.value->hex, hexOf(content));
    QCOMPARE(outcome.value->bytes, size);
}

// While a large kept part is still being read, the file begins anew with other bytes.
void TestArchiveDigest::aNewBeginningStartsTheDigestAgain()
{
    writeLargeFile(file(), largeFileSize);
    ArchiveDigest digest;
    digest.begin(file(), largeFileSize);
    QFile writer(file());
    // Truncating empties the file under the reader, whose first round may now come up short. The
    // second begin() has to drop that failure along with the half-made digest, as no error is
    // expected at the end.
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    digest.begin(file(), 0);
    append(writer, digest, otherArchive);
    const auto outcome = Settle::wait(digest.finish({}));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.value->hex, hexOf(otherArchive));
    QCOMPARE(outcome.value->bytes, otherArchive.size());
}

void TestArchiveDigest::aResumeTakesUpTheDigestOnlyInTheSameFile_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("the same file") << false;
    QTest::newRow("another file in its place, as long") << true;
}

// A transfer that resumes where the last one stopped goes on with the digest; a file put in the partial's place
// meanwhile is read anew, whatever its length.
void TestArchiveDigest::aResumeTakesUpTheDigestOnlyInTheSameFile()
{
    QFETCH(bool, replaced);
    ArchiveDigest digest;
    {
        // The inner scope closes the writer, as when a transfer ends; the digest lives on with the
        // first 1,000,000 bytes announced.
        QFile writer(file());
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        digest.begin(file(), 0);
        append(writer, digest, archive.left(kept));
    }
    if (replaced) {
        // Removing first makes this a new file under the old name instead of new bytes in the old
        // file.
        QVERIFY(QFile::remove(file()));
        TestFiles::write(file(), otherArchive.left(kept));
    }
    QFile writer(file());
    // Append leaves the kept bytes in place, so writer.size() goes on from 1,000,000.
    QVERIFY(writer.open(QIODevice::Append | QIODevice::Unbuffered));
    digest.begin(file(), kept);
    append(writer, digest, archive.mid(kept));
    const auto outcome = Settle::wait(digest.finish({}));
    QCOMPARE(outcome.error, QString());
    // The file itself gives the expected value, which therefore holds for both rows. After a
    // replacement it begins with bytes of `otherArchive`, so it must not match the digest of
    // `archive`.
    QCOMPARE(outcome.value->hex, hexOf(TestFiles::contentOf(file())));
    QCOMPARE(outcome.value->hex == hexOf(archive), !replaced);
}

void TestArchiveDigest::unreadableFileFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "missing";
    QTest::newRow("a link in its place") << "link";
    QTest::newRow("shorter than told") << "short";
}

// begin() and grew() report nothing themselves; the failure comes out of finish() and names the
// file.
void TestArchiveDigest::unreadableFileFails()
{
    QFETCH(QString, kind);
    ArchiveDigest digest;
    if (kind == "link") {
        TestFiles::write(m_folder->filePath("elsewhere"), archive);
        // The target is readable and complete, so the error can only come from refusing to follow
        // the link.
        QVERIFY(QFile::link(m_folder->filePath("elsewhere"), file()));
    }
    if (kind == "short")
        TestFiles::write(file(), archive.left(1000));
    digest.begin(file(), 0);
    // 5000 bytes are announced where 1000 exist: a file that ends early is an error, not a shorter
    // digest.
    digest.grew(kind == "short" ? 5000 : 0);
    const auto outcome = Settle::wait(digest.finish({}));
    QVERIFY2(outcome.error.startsWith("PlatformError: Could not read \"" + file() + "\": "), qPrintable(outcome.error));
}

void TestArchiveDigest::asksTheWriterToWaitOnlyPastTheKeptPart_data()
{
    QTest::addColumn<bool>("keptPart");
    QTest::newRow("all of it new") << false;
    QTest::newRow("all of it kept") << true;
}

// Far behind on new bytes, the writer is asked to wait, and told when it may go on; while the kept part is read, the
// transfer goes on meanwhile.
void TestArchiveDigest::asksTheWriterToWaitOnlyPastTheKeptPart()
{
    QFETCH(bool, keptPart);
    writeLargeFile(file(), largeFileSize);
    ArchiveDigest digest;
    // Set up before begin(), so that no signal is missed.
    QSignalSpy caughtUp(&digest, &DownloadFollower::caughtUp);
    digest.begin(file(), keptPart ? largeFileSize : 0);
    digest.grew(largeFileSize);
    // Asked straight after the announcement, while most of the 64 MiB is still unread.
    QCOMPARE(digest.asksToWait(), !keptPart);
    if (!keptPart)
        QVERIFY(caughtUp.wait());
    const auto outcome = Settle::wait(digest.finish({}));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.value->bytes, largeFileSize);
}

// While the thread reads a large file, the file is removed: no descriptor keeps it, and its room, any longer.
void TestArchiveDigest::removedFileIsLetGo()
{
    if (!QFileInfo::exists("/proc/self/fd"))
        QSKIP("The open files of a process are listed through /proc.");
    writeLargeFile(file(), largeFileSize);
    ArchiveDigest digest;
    digest.begin(file(), largeFileSize);
    // No waiting in between: the file has to be open when begin() returns, and closed when
    // removed() returns.
    QCOMPARE(descriptorsOf(file()), 1);
    QVERIFY(QFile::remove(file()));
    digest.removed();
    QCOMPARE(descriptorsOf(file()), 0);
    // With the rest of the file out of reach, an error is expected instead of a digest of the part
    // read.
    const auto outcome = Settle::wait(digest.finish({}));
    QVERIFY2(outcome.error.startsWith("PlatformError: Could not read \"" + file() + "\": "), qPrintable(outcome.error));
}

void TestArchiveDigest::cancelEndsTheFinish()
{
    writeLargeFile(file(), largeFileSize);
    CancelSource cancel;
    ArchiveDigest digest;
    digest.begin(file(), largeFileSize);
    // The timer fires only when an event loop runs, so the first finish() starts with a token not
    // yet tripped and is ended while waiting.
    QTimer::singleShot(0, &digest, [&cancel] { cancel.cancel(); });
    QCOMPARE(Settle::wait(digest.finish(cancel.token())).error, "Cancelled");
    // A tripped token asks for nothing more.
    QCOMPARE(Settle::wait(digest.finish(cancel.token())).error, "Cancelled");
}

// Gone in the middle of a large file, it leaves no thread behind.
void TestArchiveDigest::destroyingItEndsItsThread()
{
    if (!QFileInfo::exists("/proc/self/task"))
        QSKIP("The threads of a process are counted through /proc.");
    writeLargeFile(file(), largeFileSize);
    const qsizetype before = threadsOfThisProcess();
    {
        ArchiveDigest digest;
        // The thread starts with the object, before begin() gives it work.
        QCOMPARE(threadsOfThisProcess(), before + 1);
        digest.begin(file(), largeFileSize);
    }
    // Counted right after the scope ends, so the destructor has to wait for the thread and may not
    // merely ask it to stop.
    QCOMPARE(threadsOfThisProcess(), before);
}

void TestArchiveDigest::leavePartial(const QString& path)
{
    DownloadTimings once = QuickTimings::timings();
    // Without retry waits the download gives up at the first stall instead of fetching the rest.
    once.retryWaits = {};
    DownloadTimings::setCurrent(once);
    m_server.serve(path, { .body = archive, .stallAfter = kept, .etag = etag, .ranges = true });
    FileDownloader downloader;
    const QString error
        = Settle::wait(downloader.download(m_server.url(path), m_folder->filePath("archive.zip"), {}, {})).error;
    // Set back before the checks, so that a failing one does not leave the shortened timings in
    // force.
    DownloadTimings::setCurrent(QuickTimings::timings());
    QVERIFY2(error.startsWith("PlatformError: "), qPrintable(error));
    QCOMPARE(QFileInfo(file()).size(), kept);
}

void TestArchiveDigest::downloadIsDigestedAsWritten_data()
{
    QTest::addColumn<bool>("partialFirst");
    QTest::addColumn<bool>("spoilKeptPart");
    QTest::addColumn<QList<Route>>("routes");
    QTest::addColumn<bool>("asServed");
    // Replies are served in turn, so a row with two routes needs a second request after the first
    // has stalled.
    Route stallsPartWay = resumable(archive);
    stallsPartWay.stallAfter = 1'000'000;
    // Without ranges the server sends the whole body again, so the digest has to start over as
    // well.
    const Route ignoresRanges { .body = archive };
    // The different etag shows that the kept bytes belong to another version and cannot be
    // continued.
    const Route newVersion { .body = otherArchive, .etag = "\"v2\"", .ranges = true };
    QTest::newRow("fresh") << false << false << QList { resumable(archive) } << true;
    QTest::newRow("resumed") << true << false << QList { resumable(archive) } << true;
    // The digest is of the bytes on disk, so a damaged kept part fails the check against the official digest.
    QTest::newRow("resumed, the kept part spoilt") << true << true << QList { resumable(archive) } << false;
    QTest::newRow("a new version instead of the rest") << true << false << QList { newVersion } << true;
    QTest::newRow("resumed, stalled, resumed again")
        << true << false << QList { stallsPartWay, resumable(archive) } << true;
    QTest::newRow("resumed, stalled, then the whole file anew")
        << true << false << QList { stallsPartWay, ignoresRanges } << true;
}

void TestArchiveDigest::downloadIsDigestedAsWritten()
{
    QFETCH(bool, partialFirst);
    QFETCH(bool, spoilKeptPart);
    QFETCH(QList<Route>, routes);
    QFETCH(bool, asServed);
    // The partial and the later replies share one address, so the download finds its own earlier
    // attempt.
    const QString path = QString("/archive-%1.zip").arg(++m_paths);
    if (partialFirst)
        leavePartial(path);
    if (spoilKeptPart) {
        // ReadWrite does not truncate: six bytes at offset 500,000 change while the length stays
        // 1,000,000, so the partial still looks fit to resume.
        QFile partial(file());
        QVERIFY(partial.open(QIODevice::ReadWrite));
        QVERIFY(partial.seek(kept / 2));
        QCOMPARE(partial.write("spoilt"), 6);
    }
    m_server.serveInTurn(path, routes);
    const QString destination = m_folder->filePath("archive.zip");
    ArchiveDigest digest;
    FileDownloader downloader;
    // Passed as the follower, the digest hears of the file from the downloader; the test calls
    // only finish(), once the download has ended.
    QCOMPARE(Settle::wait(downloader.download(m_server.url(path), destination, {}, {}, &digest)).error, QString());
    const auto outcome = Settle::wait(digest.finish({}));
    QCOMPARE(outcome.error, QString());
    const QByteArray downloaded = TestFiles::contentOf(destination);
    QCOMPARE(outcome.value->hex, hexOf(downloaded));
    QCOMPARE(outcome.value->bytes, downloaded.size());
    // Either body counts as served, since a new version may replace the first; a mixture or a
    // spoilt part equals neither.
    QCOMPARE(downloaded == archive || downloaded == otherArchive, asServed);
}

TARVEL_TEST_MAIN(TestArchiveDigest)
#include "tst_ArchiveDigest.moc"
