// Run logs as Plays leave them: the engine stand-in plays in a temporary home, and the files in the launcher
// folder's Logs folder are read back.

#include "GameServer.h"
#include "Orphans.h"
#include "PlayRun.h"
#include "RecordingDesktop.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "core/RunLogFiles.h"
#include "core/RunLogLimits.h"
#include "downloads/FileSystem.h"
#include "processes/RunTimings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <csignal>
#include <memory>

namespace {

// Play needs no server here: the game and its engine are on disk.
const CodeHost closedPort { "http", "127.0.0.1:1" };
const QString unwritable = "• This run's log could not be saved in the Logs folder: ";
// A game that counts as open (see init) and then closes by itself.
const QByteArray closingGame = "play print out Hello \\e[31mred\\e[0m\nplay print err ERROR: oops\nplay sleep 0.4\n";

QString logs()
{
    return LauncherFolder::logs();
}

QStringList logFiles()
{
    return QDir(logs()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString newestLog()
{
    const QStringList names = RunLogFiles::oldestFirst(logs());
    return names.isEmpty() ? QString() : logs() + '/' + names.last();
}

// The log as the sheet shows it, as it is written to its file.
QByteArray asWritten(const QStringList& lines)
{
    return (lines.join('\n') + '\n').toUtf8();
}

// Plays until the game has closed by itself and the run's file holds the run's lines.
bool playToTheEnd(AppModel& model)
{
    const qint64 before = model.log().added();
    model.play();
    if (!PlayRun::settles(model))
        return false;
    const QStringList lines = model.log().lines();
    const QStringList run = lines.mid(lines.size() - (model.log().added() - before));
    return QTest::qWaitFor([&run] { return TestFiles::contentOf(newestLog()) == asWritten(run); });
}

} // namespace

class TestRunLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Orphans::adopt(); }
    void init();
    void cleanup();

    void aPlayKeepsTheLauncherAndEngineLinesInAFile();
    void theEleventhPlayRemovesTheOldest();
    void aPlayInTheSameSecondGetsANumber();
    void theLimitKeepsTheNewestLines();
    void aKilledLauncherLeavesAllButTheLastSecond();
    void aLogThatCannotBeWrittenIsToldOnce_data();
    void aLogThatCannotBeWrittenIsToldOnce();
    void showLogFilesOpensTheFolder();
    void removeEverythingRemovesTheLogs();

private:
    RecordingDesktop m_desktop;
    std::unique_ptr<SmallDisk> m_disk;
};

void TestRunLog::init()
{
    TestFiles::clearLauncherFolder();
    m_desktop = RecordingDesktop();
    RunTimings::setCurrent({ .stayedOpenAfter = std::chrono::milliseconds(200) });
    RunLogLimits::setCurrent({});
}

void TestRunLog::cleanup()
{
    m_disk.reset();
}

void TestRunLog::aPlayKeepsTheLauncherAndEngineLinesInAFile()
{
    GameServer::installOnDisk(closingGame);
    AppModel model(m_desktop, closedPort);
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(playToTheEnd(model));
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList names = logFiles();
    QCOMPARE(names.size(), 1);
    QVERIFY2(names[0] == RunLogFiles::name(before, 1) || names[0] == RunLogFiles::name(after, 1), qPrintable(names[0]));
    const QStringList shown = model.log().lines();
    QCOMPARE(shown.size(), 4);
    QVERIFY(shown[0].startsWith("• Starting: Godot --path "));
    QCOMPARE(shown.mid(1), (QStringList { "Hello red", "ERROR: oops", "• Game closed normally" }));
    QCOMPARE(TestFiles::contentOf(logs() + '/' + names[0]), asWritten(shown));
}

void TestRunLog::theEleventhPlayRemovesTheOldest()
{
    GameServer::installOnDisk(closingGame);
    AppModel model(m_desktop, closedPort);
    QStringList played;
    for (int play = 1; play <= 11; ++play) {
        QVERIFY(playToTheEnd(model));
        played.append(QFileInfo(newestLog()).fileName());
    }
    QCOMPARE(played.size(), 11);
    QCOMPARE(QSet<QString>(played.cbegin(), played.cend()).size(), 11);
    QCOMPARE(RunLogFiles::oldestFirst(logs()), played.mid(1));
}

void TestRunLog::aPlayInTheSameSecondGetsANumber()
{
    GameServer::installOnDisk(closingGame);
    // Taken for the seconds around the Play, twice each.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int second = 0; second < 5; ++second) {
        taken.append(RunLogFiles::name(now.addSecs(second), 1));
        taken.append(RunLogFiles::name(now.addSecs(second), 2));
    }
    for (const QString& name : taken)
        TestFiles::write(logs() + '/' + name, "an earlier run\n");
    AppModel model(m_desktop, closedPort);
    RunLogLimits::setCurrent({ .keptFiles = 20 });
    model.play();
    QVERIFY(PlayRun::settles(model));
    QStringList fresh = logFiles();
    for (const QString& name : taken)
        QVERIFY(fresh.removeOne(name));
    QCOMPARE(fresh.size(), 1);
    QVERIFY2(fresh[0].endsWith(" 3.log") && taken.contains(fresh[0].chopped(6) + ".log"), qPrintable(fresh[0]));
    QTRY_COMPARE(TestFiles::contentOf(logs() + '/' + fresh[0]), asWritten(model.log().lines()));
}

void TestRunLog::theLimitKeepsTheNewestLines()
{
    RunLogLimits::setCurrent({ .maxBytes = 20000 });
    GameServer::installOnDisk("play count 5000\nplay sleep 0.4\n");
    AppModel model(m_desktop, closedPort);
    QStringList all;
    QObject::connect(&model.log(), &LogStore::linesChanged, &model, [&model, &all] {
        const QStringList lines = model.log().lines();
        all += lines.mid(lines.size() - std::min<qsizetype>(lines.size(), model.log().added() - all.size()));
    });
    model.play();
    QVERIFY(PlayRun::settles(model));
    const QByteArray everything = asWritten(all);
    QCOMPARE(all.size(), 5002);
    // The log's own thread may still be behind the settled run: a full first segment alone in the folder is not yet
    // the end.
    const QByteArray lastLines = "line 5000\n• Game closed normally\n";
    QTRY_VERIFY(logFiles() == QStringList { QFileInfo(newestLog()).fileName() }
                && TestFiles::contentOf(newestLog()).endsWith(lastLines));
    const QByteArray kept = TestFiles::contentOf(newestLog());
    QVERIFY2(kept.size() <= 20000 && kept.size() > 20000 - 30, qPrintable(QString::number(kept.size())));
    QVERIFY(everything.endsWith(kept));
    QCOMPARE(everything.at(everything.size() - kept.size() - 1), '\n');
}

// The launcher, killed while the game prints a line every 10 ms, has written every line but those of about its last
// second; the file ends with a whole line.
void TestRunLog::aKilledLauncherLeavesAllButTheLastSecond()
{
#ifndef Q_OS_LINUX
    QSKIP("adopting orphans is Linux's");
#endif
    GameServer::installOnDisk("play ticks 10\n");
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(TARVEL_PLAY_DRIVER, { closedPort.host, "--stay" });
    QVERIFY(driver.waitForStarted(-1));
    QElapsedTimer clock;
    clock.start();
    struct Logged
    {
        qint64 atMs;
        QString line;
    };
    QList<Logged> logged;
    qint64 ticksFrom = -1;
    const auto readLogged = [&] {
        while (driver.canReadLine()) {
            const QString line = QString::fromUtf8(driver.readLine()).chopped(1);
            if (!line.startsWith("log "))
                continue;
            logged.append({ clock.elapsed(), line.mid(4) });
            if (ticksFrom < 0 && line.startsWith("log tick "))
                ticksFrom = clock.elapsed();
        }
    };
    // Three seconds of ticks, then the kill.
    while (ticksFrom < 0 || clock.elapsed() - ticksFrom < 3000) {
        QVERIFY2(driver.state() == QProcess::Running, "the driver ended by itself");
        driver.waitForReadyRead(5);
        readLogged();
    }
    driver.kill();
    const qint64 killedAt = clock.elapsed();
    driver.waitForFinished(-1);
    // What it printed just before the kill may have reached its log file too.
    readLogged();
    const QString project = LauncherFolder::root() + "/Game/godot-tarvel-main";
    ::kill(TestFiles::contentOf(project + "/standin-play-pid.txt").trimmed().toInt(), SIGKILL);
    Orphans::waitForAll();

    QStringList all;
    QStringList dueOnDisk;
    for (const Logged& entry : logged) {
        all.append(entry.line);
        // The lines reach the disk at least once a second: these had 1.5 s.
        if (entry.atMs <= killedAt - 1500)
            dueOnDisk.append(entry.line);
    }
    QVERIFY(dueOnDisk.size() > 100);
    QCOMPARE(logFiles().size(), 1);
    const QByteArray written = TestFiles::contentOf(newestLog());
    QVERIFY(written.endsWith('\n'));
    const QStringList lines = QString::fromUtf8(written).split('\n').mid(0, written.count('\n'));
    QCOMPARE(lines.mid(0, dueOnDisk.size()), dueOnDisk);
    QCOMPARE(all.mid(0, lines.size()), lines);
}

void TestRunLog::aLogThatCannotBeWrittenIsToldOnce_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where the folder belongs") << "file" << QString();
    QTest::newRow("a full disk") << "full"
                                 << "No space left on device";
}

void TestRunLog::aLogThatCannotBeWrittenIsToldOnce()
{
    QFETCH(QString, disk);
    QFETCH(QString, reason);
    // A first line fits on the small disk, the six long lines after it do not.
    QByteArray steps = "play print out first\nplay sleep 0.8\n";
    for (int line = 0; line < 6; ++line)
        steps += "play long-line 20000\nplay print out \n";
    GameServer::installOnDisk(steps + "play sleep 0.8\n");
    if (disk == "file") {
        TestFiles::write(logs(), "not a folder\n");
    } else {
        m_disk = std::make_unique<SmallDisk>(logs(), 64 * 1024);
        if (!m_disk->mounted())
            QSKIP(qPrintable(m_disk->skipReason()));
    }
    AppModel model(m_desktop, closedPort);
    model.play();
    QVERIFY(PlayRun::settles(model));
    const QStringList told = model.log().lines().filter(unwritable);
    QCOMPARE(told.size(), 1);
    if (!reason.isEmpty())
        QCOMPARE(told[0], unwritable + reason);
    // The run went on to its end.
    QCOMPARE(model.log().lines().last(), "• Game closed normally");
    QCOMPARE(model.state(), AppState::ready());
    if (disk == "full") {
        // What was written stays, in whole lines.
        const QByteArray written = TestFiles::contentOf(newestLog());
        QVERIFY(written.endsWith("\nfirst\n"));
    }
}

void TestRunLog::showLogFilesOpensTheFolder()
{
    AppModel model(m_desktop, closedPort);
    model.showLogFiles();
    QVERIFY(QFileInfo(logs()).isDir());
    QCOMPARE(m_desktop.revealed, QStringList { logs() });

    GameServer::installOnDisk(closingGame);
    QVERIFY(playToTheEnd(model));
    model.showLogFiles();
    QCOMPARE(m_desktop.revealed.last(), newestLog());
    QVERIFY(m_desktop.alerts.isEmpty());

    FileSystem::removeTree(logs());
    TestFiles::write(logs(), "not a folder\n");
    model.showLogFiles();
    QCOMPARE(m_desktop.revealed.size(), 2);
    QCOMPARE(m_desktop.alerts.size(), 1);
    QCOMPARE(m_desktop.alerts[0].message, "The Logs folder could not be made");
}

void TestRunLog::removeEverythingRemovesTheLogs()
{
    GameServer::installOnDisk(closingGame);
    AppModel model(m_desktop, closedPort);
    model.play();
    QVERIFY(PlayRun::settles(model));
    QVERIFY(!newestLog().isEmpty());
    // At once, while the run's file may still be being finished.
    model.removeEverything();
    QCOMPARE(m_desktop.alerts.size(), 1);
    QVERIFY(!FileSystem::occupied(LauncherFolder::root()));
}

TARVEL_TEST_MAIN(TestRunLog)
#include "tst_RunLog.moc"
