// Kills the launcher (SIGKILL) in every phase of a first Play, and of a Play that installs a damaged part again, starts
// it again on the same launcher folder, and checks that Play then completes with the game, its add-on and the engine
// installed whole, and that no manifest names a file its folder does not hold.

#include "GameServer.h"
#include "Orphans.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "downloads/Crc32.h"
#include "downloads/InstallManifest.h"
#include "engine/EngineSpec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString project = "/Game/godot-tarvel-main";
const QByteArray slowImport = "import sleep 1\nplay stay\n";

// What the stand-in writes into the project when it runs; everything else must be the archive's.
bool writtenByTheEngine(const QString& path)
{
    return path.startsWith("standin-") || path.startsWith(".godot/");
}

struct Driven
{
    QStringList lines;
    bool killed = false;
};

// Runs the driver to its end, or kills it `delay` ms after it shows a step text that begins with `killAt`.
Driven drive(const QString& host, const QString& killAt = {}, int delay = 0)
{
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(TARVEL_PLAY_DRIVER, { host });
    if (!driver.waitForStarted(-1))
        qFatal("cannot start the play driver: %s", qPrintable(driver.errorString()));
    Driven driven;
    QElapsedTimer sinceTheStep;
    while (driver.state() == QProcess::Running || driver.canReadLine()) {
        if (driver.canReadLine()) {
            const QString line = QString::fromUtf8(driver.readLine()).trimmed();
            driven.lines.append(line);
            if (!killAt.isEmpty() && line.startsWith("step " + killAt))
                sinceTheStep.start();
        } else {
            driver.waitForReadyRead(5);
        }
        if (sinceTheStep.isValid() && sinceTheStep.elapsed() >= delay) {
            driver.kill();
            driver.waitForFinished(-1);
            driven.killed = true;
            break;
        }
    }
    driver.waitForFinished(-1);
    return driven;
}

// The files the manifest of `folder` names that the folder does not hold as listed.
QStringList overclaimedBy(const QString& folder)
{
    QStringList wrong;
    const std::optional<InstallManifest> manifest = InstallManifest::of(folder);
    for (const ManifestEntry& entry : manifest ? manifest->files() : QList<ManifestEntry>()) {
        const QByteArray content = TestFiles::contentOf(folder + '/' + entry.path);
        if (content.size() != entry.size || Crc32::of(content) != entry.crc32)
            wrong.append(entry.path);
    }
    return wrong;
}

// The folders installed from an archive each, the add-on's inside the game's.
QStringList installedParts()
{
    return { LauncherFolder::root() + project + "/addons/dialogue", EngineSpec(GameServer::release).folder(),
             LauncherFolder::game() };
}

// The installed folder that holds the file at `relative` in the launcher folder.
QString partHolding(const QString& relative)
{
    const QString path = LauncherFolder::root() + '/' + relative;
    for (const QString& folder : installedParts())
        if (path.startsWith(folder + '/'))
            return folder;
    qFatal("%s lies in no installed folder", qPrintable(relative));
}

void truncate(const QString& path)
{
    if (!QFile::resize(path, QFileInfo(path).size() / 2))
        qFatal("cannot truncate %s", qPrintable(path));
}

Archives::Files filesOfTheGame()
{
    Archives::Files files;
    const auto onDisk = TestFiles::filesBelow(LauncherFolder::root() + project);
    for (auto file = onDisk.cbegin(); file != onDisk.cend(); ++file)
        if (!writtenByTheEngine(file.key()))
            files.insert(file.key(), file.value());
    return files;
}

} // namespace

class TestPlayCrashConsistency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Orphans::adopt(); }
    void init();
    void killedSetupCompletesOnTheNextPlay_data();
    void killedSetupCompletesOnTheNextPlay();

private:
    void serveHealthy();
    Archives::Files m_game;
    std::unique_ptr<GameServer> m_server;
};

void TestPlayCrashConsistency::init()
{
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<GameServer>();
    m_game = GameServer::game(slowImport,
                              { { ".gitmodules", m_server->gitmodules("addons/dialogue", "owner/dialogue") },
                                { "scenes/big.bin", QByteArray(3'000'000, 'b') } });
}

void TestPlayCrashConsistency::serveHealthy()
{
    m_server->serveGame(m_game);
    m_server->serveAddon("owner/dialogue", { { "plugin.cfg", "[plugin]\n" } });
    m_server->serveEngine();
}

void TestPlayCrashConsistency::killedSetupCompletesOnTheNextPlay_data()
{
    QTest::addColumn<QString>("killAt"); // the beginning of a step text
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("slowPath"); // served throttled in the killed run
    // Relative to the launcher folder: truncated after a whole first Play, so that the killed run repairs it; empty:
    // the killed run is the first Play.
    QTest::addColumn<QString>("damaged");
    const QString program
        = QDir(LauncherFolder::root()).relativeFilePath(TestFiles::engineProgram(EngineSpec(GameServer::release)));
    QTest::newRow("game download") << "Step 1 of 3 · Downloading the game" << 300 << GameServer::gamePath << QString();
    QTest::newRow("add-on download") << "Step 1 of 3 · Fetching add-ons" << 300
                                     << GameServer::addonPath("owner/dialogue") << QString();
    QTest::newRow("engine download") << "Step 2 of 3 · Downloading Godot" << 300 << GameServer::engineArchivePath()
                                     << QString();
    QTest::newRow("verification") << "Step 2 of 3 · Checking the download" << 0 << QString() << QString();
    QTest::newRow("unpacking the engine") << "Step 2 of 3 · Unpacking the engine" << 0 << QString() << QString();
    QTest::newRow("import") << "Step 3 of 3" << 300 << QString() << QString();
    QTest::newRow("repair of the game") << "Step 1 of 3 · Downloading the game" << 300 << GameServer::gamePath
                                        << project.mid(1) + "/scenes/big.bin";
    QTest::newRow("repair of the add-on")
        << "Step 1 of 3 · Fetching add-ons" << 300 << GameServer::addonPath("owner/dialogue")
        << project.mid(1) + "/addons/dialogue/plugin.cfg";
    QTest::newRow("repair of the engine")
        << "Step 2 of 3 · Downloading Godot" << 300 << GameServer::engineArchivePath() << program;
    QTest::newRow("repair of the engine, unpacking")
        << "Step 2 of 3 · Unpacking the engine" << 0 << QString() << program;
}

void TestPlayCrashConsistency::killedSetupCompletesOnTheNextPlay()
{
#ifndef Q_OS_LINUX
    QSKIP("the engine archive of the fixture is the Linux one, and adopting orphans is Linux's");
#endif
    QFETCH(QString, killAt);
    QFETCH(int, delay);
    QFETCH(QString, slowPath);
    QFETCH(QString, damaged);
    serveHealthy();
    if (!damaged.isEmpty()) {
        const Driven first = drive(m_server->http().host());
        QVERIFY2(first.lines.last() == "state ready", qPrintable(first.lines.join('\n')));
        truncate(LauncherFolder::root() + '/' + damaged);
    }
    if (!slowPath.isEmpty()) {
        HttpTestServer::Route slow { .body = QByteArray(3'000'000, 'x'), .bytesPerSecond = 1'000'000 };
        m_server->http().serve(slowPath, slow);
    }
    const Driven killed = drive(m_server->http().host(), killAt, delay);
    QVERIFY2(killed.killed, qPrintable(killed.lines.join('\n')));
    Orphans::waitForAll();

    serveHealthy();
    const Driven again = drive(m_server->http().host());
    QVERIFY2(again.lines.contains("step Starting the game…"), qPrintable(again.lines.join('\n')));
    QCOMPARE(again.lines.last(), "state ready");
    Archives::Files expected = m_game;
    expected.insert("addons/dialogue/plugin.cfg", "[plugin]\n");
    QCOMPARE(filesOfTheGame(), expected);
    const EngineSpec spec(GameServer::release);
    QCOMPARE(TestFiles::contentOf(TestFiles::engineProgram(spec)), TestFiles::contentOf(TARVEL_STANDIN));
    QCOMPARE(TestFiles::contentOf(LauncherFolder::root() + "/imported-" + spec.folderName() + ".txt"), "ok");
    for (const QString& folder : installedParts())
        QCOMPARE(overclaimedBy(folder), QStringList());
    // A part that was installed again has its manifest again.
    if (!damaged.isEmpty())
        QVERIFY(InstallManifest::exists(partHolding(damaged)));
}

TARVEL_TEST_MAIN(TestPlayCrashConsistency)
#include "tst_PlayCrashConsistency.moc"
