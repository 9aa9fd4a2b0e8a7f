/*
 * Runs whole engine installs against a local HTTP server and checks what the caller is told and
 * what is left on disk. A job fetches the checksum list, downloads the archive, compares its
 * SHA-512 digest and unpacks it, so a test chooses the failing step by the routes it serves.
 * Routes have to be in place before install(), which waits for the job and gathers its callbacks
 * in an Install. init() gives each test its own server, installer and cancel source, and cleanup()
 * checks that no download folder is left. Two tests cover the list and digest helpers alone.
 */
#include "Archives.h"
#include "HttpTestServer.h"
#include "QuickTimings.h"
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/CancelToken.h"
#include "base/LauncherFolder.h"
#include "base/SetupError.h"
#include "downloads/DownloadTarget.h"
#include "engine/ChecksumList.h"
#include "engine/EngineChoice.h"
#include "engine/EngineInstaller.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

using Route = HttpTestServer::Route;

namespace {

const QString release = "4.3-stable";
// The installer builds this path itself from the release name, so the routes must match it exactly
// or the server has nothing to answer with.
const QString releases = "/godotengine/godot-builds/releases/download/4.3-stable/";

// Returns the zip as bytes because the temporary folder it is built in goes away on return. With
// executable false, the program is packed without its execute bit.
QByteArray engineArchive(bool executable = true)
{
    QTemporaryDir folder;
    const QString zip = folder.filePath("engine.zip");
    Archives::engineArchive(zip, release, executable);
    return TestFiles::contentOf(zip);
}

// Gives one line in the checksum list's form: 128 hex digits, two spaces, the name and a newline.
// The name is independent of the bytes, so a test can list a digest under another archive's name.
QByteArray listLine(const QByteArray& archive, const QString& name)
{
    return QCryptographicHash::hash(archive, QCryptographicHash::Sha512).toHex() + "  " + name.toUtf8() + '\n';
}

// What one install() call reported. On success error is empty, on failure program is; the statuses
// and log lines keep the order in which they arrived.
struct Install
{
    QString error;
    QString program;
    QStringList statuses;
    QStringList log;
    // Stays -1 when no progress was reported, which differs from a report of 0 bytes.
    qint64 lastReceived = -1;
};

} // namespace

class TestEngineInstaller : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void installReplacesALinkedBuild();

    void digestFromTheChecksumList_data();
    void digestFromTheChecksumList();
    void digestOfFiles_data();
    void digestOfFiles();

    void installsAVerifiedBuild();
    void installGivesTheProgramItsExecuteBit();
    void failedInstallLosesNothing_data();
    void failedInstallLosesNothing();
    void missingReleaseIsReportedBeforeAnyDownload();
    void oversizedChecksumListIsNotRead();
    void cancelEndsTheInstallAtOnce();
    void mismatchAfterAResumeIsFetchedWholeOnceMore_data();
    void mismatchAfterAResumeIsFetchedWholeOnceMore();
    void cancelWhileCheckingAResumeAsksForNothingMore();

private:
    Install install(const EngineSpec& spec = EngineSpec(release));
    void serveRelease(const QByteArray& archive, const QByteArray& list = {});
    QString zipName() const { return EngineSpec(release).zipName(); }

    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<EngineInstaller> m_engines;
    // The running job's cancel; a fresh one for each test.
    std::unique_ptr<CancelSource> m_cancel;
};

void TestEngineInstaller::init()
{
    // Set before the installer exists, so that the downloads it starts run with the short test
    // timings.
    DownloadTimings::setCurrent(QuickTimings::timings());
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<HttpTestServer>();
    // The server has to come first, since the installer is given its address. Plain http and this
    // host replace the real download site.
    m_engines = std::make_unique<EngineInstaller>(CodeHost { "http", m_server->host() });
    m_cancel = std::make_unique<CancelSource>();
}

// Runs after each test and data row, so successful, failed and cancelled installs alike must leave
// no download folder behind. The installer goes before the server it talks to.
void TestEngineInstaller::cleanup()
{
    QCOMPARE(TestFiles::downloadFolders(), QStringList());
    m_engines.reset();
    m_server.reset();
}

// Errors arrive as text that begins with the exception type, such as "SetupError: ...", except for
// a cancel, which is the bare word "Cancelled".
Install TestEngineInstaller::install(const EngineSpec& spec)
{
    Install result;
    // The callbacks write to the local result by reference. That holds because the wait keeps this
    // frame alive until the job has settled.
    const auto outcome = Settle::wait(m_engines->install(
        spec, [&result](qint64 received, qint64, double) { result.lastReceived = received; },
        [&result](const QString& status) { result.statuses.append(status); },
        [&result](const QString& line) { result.log.append(line); }, m_cancel->token()));
    result.error = outcome.error;
    result.program = outcome.value.value_or(QString());
    return result;
}

void TestEngineInstaller::serveRelease(const QByteArray& archive, const QByteArray& list)
{
    // A null list, the default, means a correct one made from the archive. The test is isNull()
    // and not isEmpty(), so an empty but non-null list is served as it is.
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = list.isNull() ? listLine(archive, zipName()) : list });
    m_server->serve(releases + zipName(), { .body = archive });
}

void TestEngineInstaller::installReplacesALinkedBuild()
{
    const QByteArray archive = engineArchive();
    serveRelease(archive);
    QTemporaryDir outside;
    TestFiles::writeExecutable(outside.filePath("precious"), "precious");
    QVERIFY(QDir().mkpath(LauncherFolder::root() + "/Engine"));
    // The link stands where the build belongs, so an install that followed it would unpack into
    // the outside folder or clear it out.
    QVERIFY(QFile::link(outside.path(), EngineSpec(release).folder()));

    const Install result = install();
    QCOMPARE(result.error, QString());
    QCOMPARE(result.program, TestFiles::engineProgram(EngineSpec(release)));
    QVERIFY(!QFileInfo(EngineSpec(release).folder()).isSymLink());
    // Hidden entries are listed too: the folder behind the link must have lost nothing and gained
    // nothing.
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { "precious" });
}

void TestEngineInstaller::digestFromTheChecksumList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("digest"); // empty: none
    // A SHA-512 digest has 512 bits, which makes 128 hex digits of 4 bits each.
    const QByteArray a(128, 'a');
    const QByteArray b(128, 'b');
    const QByteArray name = "Godot_v4.3-stable_linux.x86_64.zip";
    QTest::newRow("two spaces") << a + "  " + name + "\n" << QString(a);
    // Checksum tools put an asterisk before the name of a file read in binary mode; it is not part
    // of the name.
    QTest::newRow("binary mode asterisk") << a + " *" + name + "\n" << QString(a);
    // The digest comes back in lower case, the form that sha512() returns, so the two can be
    // compared directly. This row also ends without a newline.
    QTest::newRow("upper-case digest") << a.toUpper() + "  " + name << QString(a);
    QTest::newRow("standard and C# builds") << b + "  Godot_v4.3-stable_mono_linux_x86_64.zip\n" + a + "  " + name
            + "\n" << QString(a);
    // Digest and name count as an entry only when they share a line.
    QTest::newRow("digest alone, then the name alone") << a + "\n" + name + "\n" << QString();
    QTest::newRow("the last of two lines wins") << a + "  " + name + "\n" + b + "  " + name + "\n" << QString(b);
    QTest::newRow("carriage returns") << a + "  " + name + "\r\n" << QString(a);
    // The whole name has to match; otherwise the digest of the signature file would be taken for
    // the archive's.
    QTest::newRow("a name that only begins alike") << a + "  " + name + ".sig\n" << QString();
    QTest::newRow("empty list") << QByteArray() << QString();
}

void TestEngineInstaller::digestFromTheChecksumList()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, digest);
    QCOMPARE(ChecksumList::digestFor(list, "Godot_v4.3-stable_linux.x86_64.zip"),
             digest.isEmpty() ? std::nullopt : std::optional(digest));
}

void TestEngineInstaller::digestOfFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // An empty file is valid input and has the digest of zero bytes; it must not be mistaken for a
    // failed read.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("abc") << QByteArray("abc");
    // Larger than one read, and not a multiple of it.
    QByteArray large(9 * 1024 * 1024 + 7, Qt::Uninitialized);
    // The values repeat every 251 bytes, as 31 and 251 share no factor: byte 8 is 248 and byte 9
    // is 279 % 251 = 28. Chunks read twice or in the wrong order therefore change the digest
    // unless they are shifted by a multiple of 251.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 31 % 251);
    QTest::newRow("several chunks") << large;
}

void TestEngineInstaller::digestOfFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    TestFiles::write(folder.filePath("file"), content);
    QCOMPARE(EngineInstaller::sha512(folder.filePath("file")),
             QString(QCryptographicHash::hash(content, QCryptographicHash::Sha512).toHex()));
    QVERIFY_THROWS_EXCEPTION(PlatformError, EngineInstaller::sha512(folder.filePath("missing")));
    // Neither waits for a writer nor reads another file than the archive.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a plain
    // open would hang here instead of throwing.
    QVERIFY_THROWS_EXCEPTION(PlatformError, EngineInstaller::sha512(folder.filePath("fifo")));
    QVERIFY(QFile::link(folder.filePath("file"), folder.filePath("link")));
    // The link leads to a file whose digest was computed above without trouble, so it is the link
    // itself that must be refused.
    QVERIFY_THROWS_EXCEPTION(PlatformError, EngineInstaller::sha512(folder.filePath("link")));
}

void TestEngineInstaller::installsAVerifiedBuild()
{
    const QByteArray archive = engineArchive();
    serveRelease(archive);

    const Install result = install();
    QCOMPARE(result.error, QString());
    QCOMPARE(result.program, TestFiles::engineProgram(EngineSpec(release)));
    // The installer and the later search must agree: the path handed back is the one that
    // EngineChoice finds afterwards.
    QCOMPARE(EngineChoice::binary(EngineSpec(release)), result.program);
    QCOMPARE(TestFiles::contentOf(result.program), TestFiles::contentOf(TARVEL_STANDIN));
    // The exact list also fixes the order: the digest is checked before anything is unpacked, and
    // each step is announced once.
    QCOMPARE(result.statuses,
             (QStringList { "Fetching the official checksums", "Downloading Godot " + release, "Checking the download",
                            "Unpacking the engine" }));
    QCOMPARE(result.log, QStringList { "Checksum (SHA-512) matches the official list." });
    // The last progress report has to reach the full size, or a progress display would stop short
    // of the end.
    QCOMPARE(result.lastReceived, archive.size());
    // With hidden entries included, a leftover work folder beside the build would show up here.
    QCOMPARE(QDir(LauncherFolder::root() + "/Engine").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { release });
    QVERIFY(!QFileInfo::exists(DownloadTarget::folder()));
}

// The archive's digest is listed correctly, so the install gets through the check, and the missing
// execute bit has to be set by the installer.
void TestEngineInstaller::installGivesTheProgramItsExecuteBit()
{
    serveRelease(engineArchive(false));
    const Install result = install();
    QCOMPARE(result.error, QString());
    QVERIFY(QFileInfo(result.program).isExecutable());
}

void TestEngineInstaller::failedInstallLosesNothing_data()
{
    QTest::addColumn<Route>("list");
    QTest::addColumn<Route>("archive");
    QTest::addColumn<QString>("error");
    const QByteArray good = engineArchive();
    const QByteArray goodList = listLine(good, EngineSpec(release).zipName());
    // The list keeps the digest of the good bytes, so the few appended ones are enough to make the
    // check fail.
    const QByteArray other = QByteArray(good).append("tampered");
    QTest::newRow("no line for the archive")
        << Route { .body = listLine(good, "Godot_v4.3-stable_macos.universal.zip") } << Route { .body = good }
        << "SetupError: The official checksum list has no entry for " + EngineSpec(release).zipName() + ".";
    QTest::newRow("checksum mismatch")
        << Route { .body = goodList } << Route { .body = other }
        << "SetupError: The engine download did not match its official checksum, so it was thrown away. Please try "
           "again.";
    QTest::newRow("archive missing") << Route { .body = goodList } << Route { .status = 404, .body = "Not Found" }
                                     << "SetupError: The server answered with status 404 for 127.0.0.1.";
    // The server closes the connection halfway through the body, so this fails as a transfer error
    // before any digest is compared.
    QTest::newRow("archive cut") << Route { .body = goodList } << Route { .body = good, .closeAfter = good.size() / 2 }
                                 << "PlatformError: Connection closed";
    const QByteArray notZip = "<html>not a zip</html>";
    // The list holds the digest of these very bytes. The checksum passes and the failure comes
    // from the unpacking step.
    QTest::newRow("archive that is no zip")
        << Route { .body = listLine(notZip, EngineSpec(release).zipName()) } << Route { .body = notZip }
        << "SetupError: The download is incomplete or damaged, so it was not unpacked. Please try again.";
    // A sound zip with a bundle but no program. It passes both the checksum and the unpacking, so
    // the error comes from the search for the program afterwards.
    QByteArray noProgram;
    {
        QTemporaryDir folder;
        Archives::zipInFolder(folder.filePath("x.zip"), "Godot.app", { { "Contents/Info.plist", "plist" } });
        noProgram = TestFiles::contentOf(folder.filePath("x.zip"));
    }
    QTest::newRow("no program inside")
        << Route { .body = listLine(noProgram, EngineSpec(release).zipName()) } << Route { .body = noProgram }
        << "SetupError: The Godot engine was unpacked but its program was not found inside.";
}

void TestEngineInstaller::failedInstallLosesNothing()
{
    QFETCH(Route, list);
    QFETCH(Route, archive);
    QFETCH(QString, error);
    const EngineSpec spec(release);
    TestFiles::write(TestFiles::engineProgram(spec), "previous build");
    // This case fails after unpacking, when the old build may already have been replaced, so it is
    // left out of the check that the old files are untouched.
    const bool replacesTheBuild = error.contains("program was not found");
    m_server->serve(releases + "SHA512-SUMS.txt", list);
    m_server->serve(releases + zipName(), archive);

    // A cut may be told with the byte counts after "Connection closed".
    const QString outcome = install().error;
    QVERIFY2(outcome.startsWith(error), qPrintable(outcome));
    if (!replacesTheBuild)
        QCOMPARE(TestFiles::filesBelow(spec.folder()).values(), QList<QByteArray> { "previous build" });
    QCOMPARE(TestFiles::downloadFolders(), QStringList());

    // A failed attempt must not stand in the way of the next: correct routes replace the bad ones,
    // and the same installer has to succeed.
    serveRelease(engineArchive());
    QCOMPARE(install().error, QString());
    QCOMPARE(TestFiles::contentOf(TestFiles::engineProgram(spec)), TestFiles::contentOf(TARVEL_STANDIN));
}

void TestEngineInstaller::missingReleaseIsReportedBeforeAnyDownload()
{
    m_server->serve(releases + "SHA512-SUMS.txt", { .status = 404, .body = "Not Found" });
    m_server->serve(releases + zipName(), { .body = engineArchive() });
    const Install result = install();
    QCOMPARE(result.error, "SetupError: Godot 4.3-stable was not found on the official download page (status 404).");
    // The archive is being served, so zero requests show that the installer stops at the list and
    // does not try the download anyway.
    QCOMPARE(m_server->requestCount(releases + zipName()), 0);
    QCOMPARE(result.statuses, QStringList { "Fetching the official checksums" });
    // Not even the launcher's root folder may be created before the list has been fetched.
    QVERIFY(!QFileInfo::exists(LauncherFolder::root()));
}

// A list past 1 MiB is not the official one, even when it names the archive.
void TestEngineInstaller::oversizedChecksumListIsNotRead()
{
    const QByteArray archive = engineArchive();
    const QByteArray entry = listLine(archive, zipName());
    QByteArray list = entry;
    // Repeats a valid entry until the size first passes 1,048,576 bytes. With the Linux x86_64
    // name an entry has 165 bytes, so 6,355 of them make 1,048,575 and one more ends the loop. A
    // reader that took just the first part would still find the right digest, and the test would
    // notice.
    while (list.size() <= 1024 * 1024)
        list += entry;
    serveRelease(archive, list);

    const Install result = install();
    QCOMPARE(result.error, "SetupError: The official checksum list is larger than expected, so it was not read.");
    QCOMPARE(m_server->requestCount(releases + zipName()), 0);
    QCOMPARE(result.statuses, QStringList { "Fetching the official checksums" });
}

void TestEngineInstaller::cancelEndsTheInstallAtOnce()
{
    const QByteArray archive = engineArchive();
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = listLine(archive, zipName()) });
    // At 200,000 bytes a second about 60,000 have been sent when the cancel comes after 300 ms.
    // The archive must be larger than that for the cancel to fall within the download.
    m_server->serve(releases + zipName(), { .body = archive, .bytesPerSecond = 200'000 });
    QTimer::singleShot(300, m_engines.get(), [this] { m_cancel->cancel(); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(install().error, "Cancelled");
    // Leaves one second after the cancel at 300 ms, so a job that waited for the slow download to
    // finish could run over the limit.
    QVERIFY2(clock.elapsed() < 1300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(EngineChoice::binary(EngineSpec(release)), std::nullopt);
}

void TestEngineInstaller::mismatchAfterAResumeIsFetchedWholeOnceMore_data()
{
    QTest::addColumn<bool>("wholeIsRight");
    QTest::addColumn<QString>("error");
    QTest::newRow("the whole file matches") << true << QString();
    QTest::newRow("the whole file does not match either")
        << false
        << "SetupError: The engine download did not match its official checksum, so it was thrown away. Please try "
           "again.";
}

// The rest that a resume appended came from bytes that are not the official ones, under the same validator.
void TestEngineInstaller::mismatchAfterAResumeIsFetchedWholeOnceMore()
{
    QFETCH(bool, wholeIsRight);
    QFETCH(QString, error);
    const QByteArray archive = engineArchive();
    QByteArray spoilt = archive;
    // Inverting all bits makes sure that the byte differs. At 100 bytes from the end it lies in
    // the second half, the part that the resume fetches.
    spoilt[archive.size() - 100] = char(~spoilt[archive.size() - 100]);
    const qint64 cut = archive.size() / 2;
    const auto version = [](const QByteArray& body, qint64 closeAfter = -1) {
        // All versions carry the same ETag and accept ranges, so the resume is answered with the
        // rest of the other body and nothing but the digest can reveal the mix.
        return Route { .body = body, .closeAfter = closeAfter, .etag = "\"v1\"", .ranges = true };
    };
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = listLine(archive, zipName()) });
    // Answers in order: the first half and a cut, the rest taken from the spoilt copy, then a
    // complete body that is right or wrong depending on the row.
    m_server->serveInTurn(releases + zipName(),
                          { version(archive, cut), version(spoilt), version(wholeIsRight ? archive : spoilt) });

    const Install result = install();
    QCOMPARE(result.error, error);
    // Three in both rows: a second mismatch ends the install with an error and does not start
    // another download.
    QCOMPARE(m_server->requestCount(releases + zipName()), 3);
    // The third request asked for the whole file.
    QCOMPARE(m_server->lastRequestHeader(releases + zipName(), "range"), QByteArray());
    QVERIFY(result.log.contains("The resumed download did not match the official checksum; downloading all of it "
                                "again."));
    QCOMPARE(result.statuses.count("Checking the download"), 2);
    QCOMPARE(EngineChoice::binary(EngineSpec(release)).has_value(), wholeIsRight);
    QVERIFY(!QFileInfo::exists(DownloadTarget::folder()));
}

// The check of a resumed archive that will not match is where a new download would begin.
void TestEngineInstaller::cancelWhileCheckingAResumeAsksForNothingMore()
{
    const QByteArray archive = engineArchive();
    QByteArray spoilt = archive;
    spoilt[archive.size() - 100] = char(~spoilt[archive.size() - 100]);
    const auto version = [](const QByteArray& body, qint64 closeAfter = -1) {
        return Route { .body = body, .closeAfter = closeAfter, .etag = "\"v1\"", .ranges = true };
    };
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = listLine(archive, zipName()) });
    // The third answer would be correct, so an install that ignored the cancel would succeed and
    // be noticed.
    m_server->serveInTurn(releases + zipName(),
                          { version(archive, archive.size() / 2), version(spoilt), version(archive) });
    CancelSource* const cancel = m_cancel.get();
    // Cancels from inside the status callback, which places the cancel exactly at the check, with
    // no timer to race against.
    const StatusCallback cancelWhileChecking = [cancel](const QString& status) {
        if (status == "Checking the download")
            cancel->cancel();
    };
    // Calls the installer directly because install() passes its own status callback, which merely
    // records.
    const auto outcome = Settle::wait(m_engines->install(
        EngineSpec(release), [](qint64, qint64, double) {}, cancelWhileChecking, [](const QString&) {},
        m_cancel->token()));
    QCOMPARE(outcome.error, "Cancelled");
    // The two requests are the cut download and its resume; the mismatch must not lead to a third
    // once the job is cancelled.
    QCOMPARE(m_server->requestCount(releases + zipName()), 2);
    QCOMPARE(EngineChoice::binary(EngineSpec(release)), std::nullopt);
}

TARVEL_TEST_MAIN(TestEngineInstaller)
#include "tst_EngineInstaller.moc"
