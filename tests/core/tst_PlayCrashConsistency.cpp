// Kills the launcher (SIGKILL) in every phase of a first Play, starts it again on the same launcher folder, and
// checks that Play then completes with the game, its add-on and the engine installed whole.

#include "GameServer.h"
#include "Orphans.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "engine/EngineSpec.h"

#include <QDir>
#include <QElapsedTimer>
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
    QTest::newRow("game download") << "Step 1 of 3 · Downloading the game" << 300 << GameServer::gamePath;
    QTest::newRow("add-on download") << "Step 1 of 3 · Fetching add-ons" << 300
                                     << GameServer::addonPath("owner/dialogue");
    QTest::newRow("engine download") << "Step 2 of 3 · Downloading Godot" << 300 << GameServer::engineArchivePath();
    QTest::newRow("verification") << "Step 2 of 3 · Checking the download" << 0 << QString();
    QTest::newRow("unpacking the engine") << "Step 2 of 3 · Unpacking the engine" << 0 << QString();
    QTest::newRow("import") << "Step 3 of 3" << 300 << QString();
}

void TestPlayCrashConsistency::killedSetupCompletesOnTheNextPlay()
{
#ifndef Q_OS_LINUX
    QSKIP("the engine archive of the fixture is the Linux one, and adopting orphans is Linux's");
#endif
    QFETCH(QString, killAt);
    QFETCH(int, delay);
    QFETCH(QString, slowPath);
    serveHealthy();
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
}

TARVEL_TEST_MAIN(TestPlayCrashConsistency)
#include "tst_PlayCrashConsistency.moc"
