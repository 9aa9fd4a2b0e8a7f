// Play with the launcher folder on a small file system: a download or an unpack that does not fit fails with the
// disk-space sentence, leaves nothing behind, and the launcher still starts.

#include "GameServer.h"
#include "PlayRun.h"
#include "QuickTimings.h"
#include "RecordingDesktop.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/ByteCount.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "downloads/DiskSpace.h"
#include "downloads/DownloadTarget.h"
#include "downloads/ZipDirectory.h"
#include "engine/EngineChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using Framing = HttpTestServer::Framing;

namespace {

constexpr qint64 megabyte = 1024 * 1024;
const QByteArray stayingGame = "play stay\n";

QString launcherFolderShown()
{
    return "~" + LauncherFolder::root().mid(QDir::homePath().size());
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestAppModelDiskSpace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void engineLargerThanTheFreeSpace();
    void engineDownloadThatFillsTheDisk();
    void engineTooLargeToUnpack();

private:
    // Puts the launcher folder on a disk of that size; the test skips where it cannot.
    void mountLauncherFolder(qint64 bytes) { m_disk = std::make_unique<SmallDisk>(LauncherFolder::root(), bytes); }
    // Plays until the failure, and checks that the engine step left nothing of its own behind.
    QString failedPlay();
    void launcherStillStarts();

    std::unique_ptr<GameServer> m_server;
    std::unique_ptr<SmallDisk> m_disk;
    RecordingDesktop m_desktop;
};

void TestAppModelDiskSpace::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<GameServer>();
    m_server->serveGame(GameServer::game(stayingGame));
}

void TestAppModelDiskSpace::cleanup()
{
    m_disk.reset();
    m_server.reset();
}

QString TestAppModelDiskSpace::failedPlay()
{
    AppModel model(m_desktop, m_server->codeHost());
    model.play();
    [&] { QVERIFY(PlayRun::settles(model)); }();
    [&] { QCOMPARE(model.state().kind, AppState::Kind::needs); }();
    [&] { QCOMPARE(PlayRun::launcherLines(model).last(), "• Problem: " + model.state().text); }();
    return model.state().text;
}

void TestAppModelDiskSpace::launcherStillStarts()
{
    QVERIFY(!QFileInfo::exists(DownloadTarget::folder()));
    QCOMPARE(entriesOf(LauncherFolder::root() + "/Engine").filter(QRegularExpression("^\\.")), QStringList());
    QCOMPARE(EngineChoice::binary(EngineSpec(GameServer::release)), std::nullopt);
    // The game's step had room and stays; the next start reads it from the small disk.
    AppModel next(m_desktop, m_server->codeHost());
    QCOMPARE(next.state(), AppState::notDownloaded());
    QCOMPARE(next.info().name, "Tarvel");
}

void TestAppModelDiskSpace::engineLargerThanTheFreeSpace()
{
    mountLauncherFolder(2 * megabyte);
    if (!m_disk->mounted())
        QSKIP(qPrintable(m_disk->skipReason()));
    const QByteArray archive = GameServer::engineArchive(3'000'000);
    m_server->listEngine(archive);
    m_server->http().serve(GameServer::engineArchivePath(), { .body = archive });

    const QString failure = failedPlay();
    // Nothing of the engine was written, so the room now is the room then.
    QCOMPARE(failure,
             "Not enough free disk space: " + ByteCount::format(archive.size()) + " needed, "
                 + ByteCount::format(DiskSpace::freeBytes(LauncherFolder::root()).value()) + " free on the disk of "
                 + launcherFolderShown() + ".");
    launcherStillStarts();
}

void TestAppModelDiskSpace::engineDownloadThatFillsTheDisk()
{
    mountLauncherFolder(2 * megabyte);
    if (!m_disk->mounted())
        QSKIP(qPrintable(m_disk->skipReason()));
    const QByteArray archive = GameServer::engineArchive(3'000'000);
    m_server->listEngine(archive);
    m_server->http().serve(GameServer::engineArchivePath(), { .body = archive, .framing = Framing::Chunked });

    const QString failure = failedPlay();
    QVERIFY2(failure.startsWith("Not enough free disk space: more than "), qPrintable(failure));
    // What the download wrote is gone again.
    QVERIFY2(failure.endsWith(" needed, " + ByteCount::format(DiskSpace::freeBytes(LauncherFolder::root()).value())
                              + " free on the disk of " + launcherFolderShown() + "."),
             qPrintable(failure));
    launcherStillStarts();
}

void TestAppModelDiskSpace::engineTooLargeToUnpack()
{
    // The archive holds the stand-in program, whose size differs between builds: the disk takes the archive and the
    // game with two megabytes to spare, never the unpacked engine as well.
    const QByteArray archive = GameServer::engineArchive(3'000'000);
    mountLauncherFolder(archive.size() + 2 * megabyte);
    if (!m_disk->mounted())
        QSKIP(qPrintable(m_disk->skipReason()));
    m_server->listEngine(archive);
    m_server->http().serve(GameServer::engineArchivePath(), { .body = archive });
    QTemporaryDir elsewhere;
    TestFiles::write(elsewhere.filePath("engine.zip"), archive);
    const qint64 unpacked = *ZipDirectory::unpackedSize(elsewhere.filePath("engine.zip"));

    const QString failure = failedPlay();
    // The room then was less than now by the archive, which went after the failure.
    QVERIFY2(failure.startsWith("Not enough free disk space: " + ByteCount::format(unpacked) + " needed, "),
             qPrintable(failure));
    QVERIFY2(failure.endsWith(" free on the disk of " + launcherFolderShown() + "."), qPrintable(failure));
    launcherStillStarts();
}

TARVEL_TEST_MAIN(TestAppModelDiskSpace)
#include "tst_AppModelDiskSpace.moc"
