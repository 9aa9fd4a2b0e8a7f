/*
 * Checks how AppModel finds damaged installed files and installs the part they belong to again.
 * Most tests first run installHealthy, which plays once against a local server so that the game,
 * its add-on and the engine get their manifests, and then damage files on disk. Play notices
 * changed sizes and missing files and repairs them on its way to the game, while checkFiles also
 * reads the contents and leaves the repair to repairFiles. Request counts before and after show
 * which parts were downloaded again.
 */
#include "GameServer.h"
#include "PlayRun.h"
#include "QuickTimings.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "core/SettingsStore.h"
#include "downloads/InstallManifest.h"
#include "engine/EngineSpec.h"
#include "processes/RunTimings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Nothing is expected to listen here, so a Play that needed the network would fail.
const CodeHost closedPort { "http", "127.0.0.1:1" };
const QString addonRepository = "owner/dialogue";
const QString gameLine = "• Some files of the game were damaged or missing; installing it again";
const QString engineLine = "• Some files of the engine were damaged or missing; installing it again";
const QString offline
    = "Some installed files are damaged or missing, and repairing them needs the internet connection.";
const Archives::Files addonFiles { { "plugin.cfg", "[plugin]\nname=\"Dialogue\"\n" },
                                   { "dialogue.gd", "extends Node\n" } };

using Damage = std::function<void()>;

QString project()
{
    return LauncherFolder::root() + "/Game/godot-tarvel-main";
}

QString engineProgram()
{
    return TestFiles::engineProgram(EngineSpec(GameServer::release));
}

QString marker()
{
    return LauncherFolder::importMarker(EngineSpec(GameServer::release).folderName());
}

// Halves the file, for example 200,000 bytes to 100,000, so the size alone gives the damage away.
// The file must not be empty, as half of nothing would change nothing.
void truncate(const QString& path)
{
    QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
}

// Keeps the size: only reading the content tells.
void changeOneByte(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray first = file.read(1);
    file.seek(0);
    // Writes "x", or "y" where the file already began with "x", so the byte differs from before
    // whatever it was. The file must hold at least one byte, or this would lengthen it.
    file.write(first == "x" ? "y" : "x");
}

// The files the manifests of the parts in use list.
qint64 listedFiles()
{
    // Works out the total independently of the check, to compare with the number in its summary. A
    // folder without a manifest adds nothing.
    qint64 files = 0;
    for (const QString& folder :
         { LauncherFolder::game(), project() + "/addons/dialogue", EngineSpec(GameServer::release).folder() })
        if (const std::optional<InstallManifest> manifest = InstallManifest::of(folder))
            files += manifest->files().size();
    return files;
}

// Downloads per part. The order of the fields matters, as the test rows fill them by position: {
// 1, 1, 0 } is the game and its add-on without the engine.
struct Requests
{
    int game = 0;
    int addon = 0;
    int engine = 0;

    friend bool operator==(const Requests&, const Requests&) = default;
};

} // namespace

class TestAppModelRepair : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void playInstallsTheDamagedPartAgain_data();
    void playInstallsTheDamagedPartAgain();
    void repairNeedsTheConnection_data();
    void repairNeedsTheConnection();
    void withoutManifestsNothingIsCompared();
    void fullCheckFindsWhatSizesDoNotAndRepairs();
    void checkRunsAsTheJob();
    void cancelledCheckFindsNothing();
    void quittingDuringACheckAsksNothing();

private:
    Requests requests();
    void installHealthy(AppModel& model);

    std::unique_ptr<GameServer> m_server;
    // Kept after serving, so that a repaired file can be compared with what the archive held.
    Archives::Files m_game;
    RecordingDesktop m_desktop;
};

void TestAppModelRepair::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    RunTimings::setCurrent({});
    TestFiles::clearLauncherFolder();
    SettingsStore::open().clear();
    m_server = std::make_unique<GameServer>();
    // big.bin is the file that gets damaged. The .import file and the one under .godot stand for
    // files that come with the archive but are rewritten by the engine, so a change to them must
    // not count as damage.
    m_game = GameServer::game("play stay\n",
                              { { ".gitmodules", m_server->gitmodules("addons/dialogue", addonRepository) },
                                { "scenes/big.bin", QByteArray(200'000, 'b') },
                                { "icon.svg", "<svg/>\n" },
                                { "icon.svg.import", "[remap]\nimporter=\"texture\"\n" },
                                { ".godot/uid_cache.bin", "committed by mistake" } });
    m_server->serveGame(m_game);
    m_server->serveAddon(addonRepository, addonFiles);
    m_server->serveEngine();
}

// The counts run from the start of the test and include the first installation, so tests compare
// the difference between two calls.
Requests TestAppModelRepair::requests()
{
    HttpTestServer& http = m_server->http();
    return { http.requestCount(GameServer::gamePath), http.requestCount(GameServer::addonPath(addonRepository)),
             http.requestCount(GameServer::engineArchivePath()) };
}

// A first Play installs everything, with the manifests, imports and starts the game.
void TestAppModelRepair::installHealthy(AppModel& model)
{
    QVERIFY(PlayRun::untilTheGameStarts(model));
    QVERIFY(InstallManifest::exists(LauncherFolder::game()));
    QVERIFY(InstallManifest::exists(project() + "/addons/dialogue"));
    QVERIFY(InstallManifest::exists(EngineSpec(GameServer::release).folder()));
    // Emptied so that the tests find just the lines written after the installation.
    model.log().setLines({});
}

// Damage to the game brings the add-on with it, since the add-on lies inside the game's folder,
// and calls for a new import. Damage to the add-on or the engine fetches that part alone and keeps
// the import.
void TestAppModelRepair::playInstallsTheDamagedPartAgain_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("line"); // empty: none
    QTest::addColumn<Requests>("downloaded");
    QTest::addColumn<bool>("importedAgain");
    QTest::newRow("a file of the game truncated")
        << Damage([] { truncate(project() + "/scenes/big.bin"); }) << gameLine << Requests { 1, 1, 0 } << true;
    QTest::newRow("a file of the game removed")
        << Damage([] { QFile::remove(project() + "/README.md"); }) << gameLine << Requests { 1, 1, 0 } << true;
    QTest::newRow("the game's description removed")
        << Damage([] { QFile::remove(project() + "/project.godot"); }) << gameLine << Requests { 1, 1, 0 } << true;
    // The log speaks of the game here too, although the add-on is all that is downloaded.
    QTest::newRow("a file of the add-on truncated")
        << Damage([] { truncate(project() + "/addons/dialogue/plugin.cfg"); }) << gameLine << Requests { 0, 1, 0 }
        << false;
    QTest::newRow("the engine's program truncated")
        << Damage([] { truncate(engineProgram()); }) << engineLine << Requests { 0, 0, 1 } << false;
    QTest::newRow("the engine's program removed")
        << Damage([] { QFile::remove(engineProgram()); }) << engineLine << Requests { 0, 0, 1 } << false;
    // None of these files came with an archive, so no manifest lists them and their presence is no
    // damage.
    QTest::newRow("files the game and its import wrote") << Damage([] {
        TestFiles::write(project() + "/.godot/editor/cache.bin", "cache");
        TestFiles::write(project() + "/scenes/big.bin.import", "[remap]\n");
        TestFiles::write(project() + "/addons/dialogue/settings.cfg", "[settings]\n");
    }) << QString() << Requests {} << false;
    // Both files did come with the archive and now have other sizes, yet Play must leave them
    // alone. Otherwise an ordinary import would set off a repair at the next Play.
    QTest::newRow("the engine's own files, which its import writes afresh") << Damage([] {
        TestFiles::write(project() + "/icon.svg.import",
                         "[remap]\nimporter=\"texture\"\ntype=\"CompressedTexture2D\"\n");
        TestFiles::write(project() + "/.godot/uid_cache.bin", "rebuilt");
    }) << QString() << Requests {} << false;
}

// Installs, damages, plays again and then checks three things: that just the expected part was
// downloaded, that the files are whole again, and that the player's save survived.
void TestAppModelRepair::playInstallsTheDamagedPartAgain()
{
    QFETCH(Damage, damage);
    QFETCH(QString, line);
    QFETCH(Requests, downloaded);
    QFETCH(bool, importedAgain);
    AppModel model(m_desktop, m_server->codeHost());
    installHealthy(model);
    const Archives::Files installed = TestFiles::filesBelow(project());
    const QByteArray engine = TestFiles::contentOf(engineProgram());
    damage();
    const Requests before = requests();
    // The import run writes this file, so with the old one gone its presence after the next Play
    // tells whether an import ran again. The removal must succeed, which also confirms that the
    // first Play did import.
    QVERIFY(QFile::remove(project() + "/standin-import-args.txt"));
    TestFiles::write(model.savesFolder() + "/save.dat", "saved");

    QVERIFY(PlayRun::untilTheGameStarts(model));
    // Joined into one string, so a row without damage expects "" and a second repair line would
    // fail the comparison.
    QCOMPARE(PlayRun::launcherLines(model).filter("were damaged").join('\n'), line);
    const Requests after = requests();
    QCOMPARE((Requests { after.game - before.game, after.addon - before.addon, after.engine - before.engine }),
             downloaded);
    QCOMPARE(QFileInfo::exists(project() + "/standin-import-args.txt"), importedAgain);
    QCOMPARE(TestFiles::contentOf(marker()), "ok");
    // Whole again; what the engine writes itself is not compared.
    for (auto file = installed.cbegin(); file != installed.cend(); ++file)
        if (!file.key().startsWith("standin-") && !file.key().startsWith(".godot/") && !file.key().endsWith(".import"))
            QCOMPARE(TestFiles::contentOf(project() + '/' + file.key()), *file);
    QCOMPARE(TestFiles::contentOf(engineProgram()), engine);
    QCOMPARE(TestFiles::contentOf(model.savesFolder() + "/save.dat"), "saved");
    QCOMPARE(model.state(), AppState::ready());
}

void TestAppModelRepair::repairNeedsTheConnection_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("damagedFile");
    QTest::newRow("the game") << Damage([] { truncate(project() + "/scenes/big.bin"); }) << gameLine
                              << project() + "/scenes/big.bin";
    QTest::newRow("an add-on") << Damage([] { truncate(project() + "/addons/dialogue/plugin.cfg"); }) << gameLine
                               << project() + "/addons/dialogue/plugin.cfg";
    QTest::newRow("the engine") << Damage([] { truncate(engineProgram()); }) << engineLine << engineProgram();
}

// The installing model is destroyed first, so the next one meets the damage as a newly started app
// would. The server is then taken down, and Play must stop with the offline message without having
// removed anything.
void TestAppModelRepair::repairNeedsTheConnection()
{
    QFETCH(Damage, damage);
    QFETCH(QString, line);
    QFETCH(QString, damagedFile);
    {
        AppModel model(m_desktop, m_server->codeHost());
        installHealthy(model);
    }
    damage();
    // Read after the damage, to show later that the failed repair left even the damaged file as it
    // was.
    const QByteArray damaged = TestFiles::contentOf(damagedFile);
    // The same host, now gone: the add-on's address names it too.
    const CodeHost gone = m_server->codeHost();
    m_server.reset();
    AppModel model(m_desktop, gone);
    model.play();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.state(), AppState::needs(offline));
    const QStringList lines = PlayRun::launcherLines(model);
    QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
    QCOMPARE(lines.last(), "• Problem: " + offline + " (Qt: Connection refused)");
    // What was there stays until a repair can replace it.
    QCOMPARE(TestFiles::contentOf(damagedFile), damaged);
    QVERIFY(QFileInfo::exists(project() + "/project.godot"));
}

// An installation without manifests gives nothing to compare with. The truncated file therefore
// goes unnoticed, checkFiles returns without starting a job, and the game starts even though no
// server could be reached.
void TestAppModelRepair::withoutManifestsNothingIsCompared()
{
    GameServer::installOnDisk("play stay\n");
    truncate(project() + "/README.md");
    AppModel model(m_desktop, closedPort);
    QVERIFY(!model.canCheckFiles());
    model.checkFiles();
    QVERIFY(!model.busy());
    QVERIFY(!model.fileCheck().outcome());
    QVERIFY(PlayRun::untilTheGameStarts(model));
    QCOMPARE(PlayRun::launcherLines(model).filter("damaged"), QStringList());
    QVERIFY(!model.fileCheck().outcome());
}

// One changed byte in a file of the same size gets past Play but not past the full check. The test
// follows it from being found, through repairFiles, to a second check that finds everything
// intact.
void TestAppModelRepair::fullCheckFindsWhatSizesDoNotAndRepairs()
{
    AppModel model(m_desktop, m_server->codeHost());
    installHealthy(model);
    changeOneByte(project() + "/scenes/big.bin");
    // A file that no manifest lists, so it must not raise the count of damaged files.
    TestFiles::write(project() + "/written-by-the-game.txt", "mine");
    const Requests before = requests();
    // Sizes alone do not tell.
    QVERIFY(PlayRun::untilTheGameStarts(model));
    QCOMPARE(requests(), before);

    QVERIFY(model.canCheckFiles());
    model.checkFiles();
    QVERIFY(PlayRun::settles(model));
    const qint64 files = listedFiles();
    // Guards the comparison below: were the manifests empty or unreadable, a total near zero could
    // match and prove nothing.
    QVERIFY(files > 5);
    QVERIFY(model.fileCheck().outcome());
    // Copied, because repairFiles clears the outcome while the test goes on using its values.
    const FileCheck::Outcome found = *model.fileCheck().outcome();
    QCOMPARE(found.summary(), QString("1 of %1 installed files are damaged.").arg(files));
    QCOMPARE(found.damaged, (QList<InstalledPart> { { InstalledPart::Kind::game, LauncherFolder::game(), {} } }));

    model.repairFiles();
    // The repair becomes the running job within the call, and the old outcome is dropped at the
    // same moment, so it cannot be repaired twice.
    QVERIFY(model.busy());
    QVERIFY(!model.fileCheck().outcome());
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.state(), AppState::ready());
    QVERIFY(PlayRun::launcherLines(model).contains(gameLine));
    // The game alone, and its add-on with it, since the add-on lies in the game's folder.
    const Requests after = requests();
    QCOMPARE((Requests { after.game - before.game, after.addon - before.addon, after.engine - before.engine }),
             (Requests { 1, 1, 0 }));
    QCOMPARE(TestFiles::contentOf(project() + "/scenes/big.bin"), m_game.value("scenes/big.bin"));

    model.checkFiles();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.fileCheck().outcome()->summary(), QString("All %1 installed files are intact.").arg(files));
    // Nothing damaged: nothing to repair.
    model.repairFiles();
    QVERIFY(!model.busy());
}

// A running check holds the model's single job slot, so the four calls below must do nothing: no
// question to the player, and the same set of files afterwards.
void TestAppModelRepair::checkRunsAsTheJob()
{
    AppModel model(m_desktop, m_server->codeHost());
    installHealthy(model);
    const QStringList gameFiles = TestFiles::filesBelow(project()).keys();
    model.checkFiles();
    QVERIFY(model.busy());
    QVERIFY(model.fileCheck().running());
    QVERIFY(!model.canCheckFiles());
    // Play and the maintenance actions wait for its end, as for any job.
    model.play();
    model.updateGame();
    model.reinstall();
    model.removeEverything();
    QVERIFY(m_desktop.alerts.isEmpty());
    QVERIFY(PlayRun::settles(model));
    QVERIFY(!model.fileCheck().running());
    QCOMPARE(model.state(), AppState::ready());
    QCOMPARE(TestFiles::filesBelow(project()).keys(), gameFiles);
    QVERIFY(model.fileCheck().outcome());
    QCOMPARE(model.fileCheck().outcome()->damagedFiles, 0);
    QVERIFY(model.canCheckFiles());
}

// The truncated file would be found by a check that ran to its end. A cancelled one reports
// neither an outcome nor a log line, so a partial result cannot be taken for a full one.
void TestAppModelRepair::cancelledCheckFindsNothing()
{
    AppModel model(m_desktop, m_server->codeHost());
    installHealthy(model);
    truncate(project() + "/scenes/big.bin");
    model.checkFiles();
    model.cancelFileCheck();
    QVERIFY(PlayRun::settles(model));
    QVERIFY(!model.fileCheck().outcome());
    QCOMPARE(model.log().lines(), QStringList());
    // Cancelling the check never reaches a setup that runs.
    model.updateGame();
    QVERIFY(model.busy());
    // The job is now an update and not a check, so this call must leave it running. It ends ready
    // and without a "Cancelled" line.
    model.cancelFileCheck();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.state(), AppState::ready());
    QCOMPARE(PlayRun::launcherLines(model).filter("Cancelled"), QStringList());
}

// A check changes nothing on disk, so confirmQuit agrees without asking. The check then ends
// without an outcome, as a cancelled one does.
void TestAppModelRepair::quittingDuringACheckAsksNothing()
{
    AppModel model(m_desktop, m_server->codeHost());
    installHealthy(model);
    model.checkFiles();
    QVERIFY(model.confirmQuit());
    QVERIFY(m_desktop.alerts.isEmpty());
    QVERIFY(PlayRun::settles(model));
    QVERIFY(!model.fileCheck().outcome());
}

TARVEL_TEST_MAIN(TestAppModelRepair)
#include "tst_AppModelRepair.moc"
