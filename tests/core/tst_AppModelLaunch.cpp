#include "GameServer.h"
#include "PlayRun.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "WindowOptionCases.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "core/SettingsStore.h"
#include "engine/EngineSpec.h"
#include "processes/RunTimings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>

#include <list>

namespace {

// Play needs no server here: the game and its engine are on disk, so nothing is downloaded.
const CodeHost closedPort { "http", "127.0.0.1:1" };

QString projectFolder()
{
    return LauncherFolder::root() + "/Game/godot-tarvel-main";
}

QString engineProgram()
{
    return TestFiles::engineProgram(EngineSpec(GameServer::release));
}

QStringList recordedPlayArguments()
{
    QFile file(projectFolder() + "/standin-play-args.txt");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Each argument ends with a line feed, so split() leaves an empty piece at the end:
    // "--path\n/x\n" gives "--path", "/x" and "". An empty file gives just the one empty piece and
    // so also reads as not started.
    lines.removeLast();
    return lines;
}

QString startLine(const QStringList& windowOptions)
{
    return "• Starting: Godot " + (QStringList { "--path", projectFolder() } + windowOptions).join(' ');
}

// What a model logs when its window settings were not touched, given that init() has cleared the
// stored ones.
QString windowedStart()
{
    return startLine({ "--windowed" });
}

// Depends on the system the test runs on, so rows that use it hold on Linux and macOS alike.
QString graphicsHint()
{
    return HostPlatform::current().graphicsHint();
}

// The caller passes the unit because one second is singular: (1, "second", 1) gives "The game
// closed after 1 second (exit code 1), so it did not start properly."
QString failedStart(int seconds, const QString& unit, int exitCode)
{
    return QString("The game closed after %1 %2 (exit code %3), so it did not start properly.")
        .arg(seconds)
        .arg(unit)
        .arg(exitCode);
}

// The states a model passes through, and how long after `clock` started it began to count the game as open.
struct StateTrail
{
    QList<AppState> states;
    // Stays at -1 if the model never reaches the playing state, which then fails a check for a
    // minimum time.
    qint64 openAfterMs = -1;

    // The connection captures the address of this object and of the clock, so both must stay in
    // place for as long as the model can emit. The state the model already has is not recorded,
    // only those that follow a change.
    void follow(AppModel& model, const QElapsedTimer& clock)
    {
        QObject::connect(&model, &AppModel::stateChanged, &model, [this, &model, &clock] {
            states.append(model.state());
            if (model.state().is(AppState::Kind::playing))
                openAfterMs = clock.elapsed();
        });
    }
};

} // namespace

class TestAppModelLaunch : public QObject
{
    Q_OBJECT
private slots:
    // Numbers formatted through the default QLocale then read the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();

    void startsWithTheChosenWindowSettings_data();
    void startsWithTheChosenWindowSettings();
    void earlyEndIsAFailureReport_data();
    void earlyEndIsAFailureReport();
    void runsPastTheOpenTimeAreOpenGames();
    void engineThatCannotStartNeedsAttention();
    void stopPressedAgainLaterOffersToForceTheGame_data();
    void stopPressedAgainLaterOffersToForceTheGame();

    void hintFromTheLastLines_data();
    void hintFromTheLastLines();

private:
    // Outlives the models, which are local to the test functions and are handed this object. It
    // records the alerts shown and takes its replies from the queued answers.
    RecordingDesktop m_desktop;
};

// Qt Test calls this before each data row too, so a fullscreen setting or a shortened timing from
// one row cannot change the expected arguments or states of the next.
void TestAppModelLaunch::init()
{
    TestFiles::clearLauncherFolder();
    SettingsStore::open().clear();
    m_desktop = RecordingDesktop();
    RunTimings::setCurrent({});
}

void TestAppModelLaunch::startsWithTheChosenWindowSettings_data()
{
    WindowOptionCases::addRows();
}

// Each game stays open until the user stops it, which is never a failure, however soon it comes.
void TestAppModelLaunch::startsWithTheChosenWindowSettings()
{
    QFETCH(bool, fullscreen);
    QFETCH(ResolutionChoice, resolution);
    QFETCH(QStringList, windowOptions);
    GameServer::installOnDisk("play stay\n");
    AppModel model(m_desktop, closedPort);
    QCOMPARE(model.state(), AppState::ready());
    // Both settings are made before play(), as the arguments checked below are those of the run it
    // starts.
    model.setFullscreen(fullscreen);
    model.setResolution(resolution);
    model.play();
    QTRY_VERIFY(!recordedPlayArguments().isEmpty());
    QCOMPARE(recordedPlayArguments(), QStringList({ "--path", projectFolder() }) + windowOptions);
    // The open time is at its default of ten seconds here, longer than the wait above can last, so
    // the game cannot count as open yet.
    QCOMPARE(model.state(), AppState::starting());
    QCOMPARE(model.stepText(), "Starting the game…");
    QCOMPARE(model.progress(), std::nullopt);
    QCOMPARE(model.detail(), QString());
    QCOMPARE(model.log().lines(), QStringList { startLine(windowOptions) });
    QVERIFY(model.gameRunning());

    // Stopping only asks the game to end; the model stays busy until the process has gone, hence
    // the polling.
    model.stopGame();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
    QCOMPARE(model.log().lines(), QStringList({ startLine(windowOptions), "• Game stopped" }));
    QCOMPARE(model.state(), AppState::ready());
    QCOMPARE(model.failure(), std::nullopt);
}

// All these games end well before the default open time of ten seconds, so each is a failed start,
// even with exit code 0.
void TestAppModelLaunch::earlyEndIsAFailureReport_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("hint");
    const QString scriptsHint = "The game's scripts reported errors. The log below shows where.";
    const QString plainHint = "The last lines of the log below may show why.";

    QTest::newRow("at once, code 0, graphics error")
        << QByteArray("play print err ERROR: Vulkan device lost\nplay exit 0\n")
        << QStringList { "ERROR: Vulkan device lost" } << failedStart(0, "seconds", 0) << graphicsHint();
    // A fraction of at least a half tells truncation from rounding.
    QTest::newRow("1.5 s, code 1, script error")
        << QByteArray("play print out SCRIPT ERROR: Invalid call\nplay sleep 1.5\nplay exit 1\n")
        << QStringList { "SCRIPT ERROR: Invalid call" } << failedStart(1, "second", 1) << scriptsHint;

    // Forty lines: the report keeps the last thirty, and the Vulkan line before them no longer counts for the hint.
    QByteArray steps = "play print err ERROR: Vulkan device lost\n";
    QStringList printed { "ERROR: Vulkan device lost" };
    for (int line = 2; line <= 40; ++line) {
        steps += "play print out line " + QByteArray::number(line) + '\n';
        printed << "line " + QString::number(line);
    }
    QTest::newRow("2.5 s, code 0, forty lines") << steps + "play sleep 2.5\nplay exit 0\n"
                                                << printed << failedStart(2, "seconds", 0) << plainHint;

    // An endless line must neither grow the log without bound nor get lost: of the 1000000
    // characters, 16380 are kept, followed by a space and an ellipsis.
    QTest::newRow("at once, code 1, a long line without its end")
        << QByteArray("play long-line 1000000\nplay exit 1\n") << QStringList { QString(16380, 'x') + " …" }
        << failedStart(0, "seconds", 1) << plainHint;
}

void TestAppModelLaunch::earlyEndIsAFailureReport()
{
    QFETCH(QByteArray, steps);
    QFETCH(QStringList, printed);
    QFETCH(QString, sentence);
    QFETCH(QString, hint);
    GameServer::installOnDisk(steps);
    AppModel model(m_desktop, closedPort);
    QSignalSpy failureChanged(&model, &AppModel::failureChanged);
    model.play();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 10000);

    const QStringList logged = QStringList { windowedStart() } + printed;
    QCOMPARE(model.log().lines(), logged);
    QCOMPARE(model.state().text, sentence);
    QCOMPARE(model.state(), AppState::needs(sentence));
    QVERIFY(model.failure());
    QCOMPARE(model.failure()->summary, sentence + ' ' + hint);
    // The clamp keeps a short log whole: 2 lines give 2 - 30 = -28, hence 0, while 41 lines give
    // 11.
    QCOMPARE(model.failure()->lines, logged.mid(qMax(0, logged.size() - 30)));
    // One failed run announces its report once, without an intermediate version.
    QCOMPARE(failureChanged.count(), 1);
}

// The one wait until a game counts as open (ten seconds in the shipped program, two here), shared by three games run
// side by side. Each stand-in reads its steps once at its start, so the next game's steps are written only after the
// previous one printed its first line.
void TestAppModelLaunch::runsPastTheOpenTimeAreOpenGames()
{
    // Checks the shipped value by itself, since the test goes on to replace it with a shorter one.
    QCOMPARE(RunTimings().stayedOpenAfter, std::chrono::milliseconds(10'000));
    RunTimings::setCurrent({ .stayedOpenAfter = std::chrono::milliseconds(2000) });
    // Members are destroyed in reverse order, so the model goes before the trail that its signals
    // write to. Keep the model last.
    struct Game
    {
        QByteArray steps;
        QString firstLine;
        StateTrail trail;
        std::unique_ptr<AppModel> model;
    };
    QElapsedTimer clock;
    std::list<Game> games;
    // Hands out references that are used to the end of the test, and follow() stores the address
    // of a trail. A std::list leaves its elements where they are as it grows; a vector could move
    // them.
    const auto addGame = [&games](const QByteArray& name, const QByteArray& rest) -> Game& {
        return games.emplace_back(Game { "play print out " + name + " is up\n" + rest, name + " is up", {}, {} });
    };
    // Sleeping 2.3 seconds ends the game just past the open time of 2 seconds, so it is open first
    // and then ends by itself.
    Game& closes = addGame("closes", "play sleep 2.3\nplay exit 0\n");
    Game& crashes = addGame("crashes", "play sleep 2.3\nplay print err ERROR: rendering device lost\nplay exit 3\n");
    Game& stopped = addGame("stopped", "play stay\n");

    GameServer::installOnDisk({});
    // One clock serves all three games, so the readings of the later ones also include the wait
    // for those started before them.
    clock.start();
    for (Game& game : games) {
        TestFiles::write(projectFolder() + "/standin.txt", game.steps);
        game.model = std::make_unique<AppModel>(m_desktop, closedPort);
        game.trail.follow(*game.model, clock);
        game.model->play();
        QTRY_VERIFY(game.model->log().lines().contains(game.firstLine));
    }

    // This game was started last and must be open before it is stopped, or its trail would lack
    // the playing state.
    QTRY_VERIFY_WITH_TIMEOUT(stopped.model->state().is(AppState::Kind::playing), 15000);
    QCOMPARE(stopped.model->stepText(), "The game is open");
    for (Game& game : games)
        QVERIFY2(game.trail.openAfterMs >= 2000, qPrintable(QString::number(game.trail.openAfterMs)));
    stopped.model->stopGame();

    for (Game& game : games)
        QTRY_VERIFY_WITH_TIMEOUT(!game.model->busy(), 5000);

    QCOMPARE(closes.trail.states, QList({ AppState::starting(), AppState::playing(), AppState::ready() }));
    QCOMPARE(closes.model->log().lines(), QStringList({ windowedStart(), "closes is up", "• Game closed normally" }));
    QCOMPARE(closes.model->failure(), std::nullopt);

    // The 2.3 seconds are cut to 2. Once a game has been open, the wording changes from a failed
    // start to an unexpected stop, and the exit code decides whether there is a report at all:
    // "closes" leaves none with code 0.
    const QString crash = "The game stopped unexpectedly after 2 seconds (exit code 3).";
    const QStringList crashLog { windowedStart(), "crashes is up", "ERROR: rendering device lost" };
    QCOMPARE(crashes.model->state().text, crash);
    QCOMPARE(crashes.trail.states, QList({ AppState::starting(), AppState::playing(), AppState::needs(crash) }));
    QCOMPARE(crashes.model->failure(), std::optional(FailureReport { crash + ' ' + graphicsHint(), crashLog }));
    QCOMPARE(crashes.model->log().lines(), crashLog);

    // Ended by the terminate signal once open: it would read as a crash if it were not the user's doing.
    QCOMPARE(stopped.trail.states, QList({ AppState::starting(), AppState::playing(), AppState::ready() }));
    QCOMPARE(stopped.model->log().lines(), QStringList({ windowedStart(), "stopped is up", "• Game stopped" }));
    QCOMPARE(stopped.model->failure(), std::nullopt);
}

void TestAppModelLaunch::engineThatCannotStartNeedsAttention()
{
    // Has to come before the engine program is overwritten, as it installs a working one.
    GameServer::installOnDisk("play exit 0\n");
    // Found as an installed engine, so nothing is downloaded, yet the system cannot run it.
    TestFiles::writeExecutable(engineProgram(), "#!/nonexistent/interpreter\n");
    // The wording of the error comes from the system, so the same program is started directly to
    // learn what the model should quote.
    QProcess probe;
    probe.start(engineProgram(), {});
    QVERIFY(!probe.waitForStarted());
    const QString description = probe.errorString();

    AppModel model(m_desktop, closedPort);
    QCOMPARE(model.state(), AppState::ready());
    model.play();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
    QCOMPARE(model.state().text, "Could not start the engine: " + description);
    QCOMPARE(model.state(), AppState::needs("Could not start the engine: " + description));
    // A process that never ran is told by the state alone, unlike an early exit, which also leaves
    // a failure report.
    QCOMPARE(model.failure(), std::nullopt);
    QVERIFY(!model.gameRunning());
}

// An answer is the index of the pressed button: 0 is "Force Stop", 1 is "Wait". The first row sets
// the offer an hour away (3600000 ms), so no alert may appear and no answer is queued.
void TestAppModelLaunch::stopPressedAgainLaterOffersToForceTheGame_data()
{
    QTest::addColumn<int>("offerAfterMs");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("forced");
    QTest::newRow("pressed again too soon") << 3600000 << QList<int>() << false << false;
    QTest::newRow("Wait") << 0 << QList<int> { 1 } << true << false;
    QTest::newRow("Force Stop") << 0 << QList<int> { 0 } << true << true;
}

void TestAppModelLaunch::stopPressedAgainLaterOffersToForceTheGame()
{
    QFETCH(int, offerAfterMs);
    QFETCH(QList<int>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, forced);
    RunTimings::setCurrent({ .forceOfferAfter = std::chrono::milliseconds(offerAfterMs) });
    m_desktop.answers.append(answers);
    GameServer::installOnDisk("play ignore-term 30\nplay print out started\nplay stay\n");
    AppModel model(m_desktop, closedPort);
    // A game left running would outlive the test by half a minute.
    const auto endTheGame = qScopeGuard([this, &model] {
        RunTimings::setCurrent({ .forceOfferAfter = std::chrono::milliseconds(0) });
        m_desktop.answers.append({ 0, 0 });
        model.stopGame();
        model.stopGame();
        PlayRun::settles(model);
    });
    model.play();
    QTRY_VERIFY(model.log().lines().contains("started"));

    // The first press never asks, even when the offer is due after 0 ms; only a second one can.
    model.stopGame();
    QVERIFY(m_desktop.alerts.isEmpty());
    model.stopGame();
    QCOMPARE(m_desktop.alerts.size(), asked ? 1 : 0);
    if (asked) {
        const Desktop::Alert& alert = m_desktop.alerts.first();
        QCOMPARE(alert.message, "The game is not responding");
        QCOMPARE(alert.informative, "Force it to stop? Unsaved progress may be lost.");
        QCOMPARE(alert.buttons, QStringList({ "Force Stop", "Wait" }));
    }
    // The game must have survived both presses. The scope guard ends it after this return.
    if (!forced) {
        QVERIFY(model.gameRunning());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
    // A forced end is still the user's doing, so it logs and reports the same as an ordinary stop.
    QCOMPARE(model.log().lines(), QStringList({ windowedStart(), "started", "• Game stopped" }));
    QCOMPARE(model.state(), AppState::ready());
    QCOMPARE(model.failure(), std::nullopt);
}

// The rows pin down the matching: capitals do not matter, a word counts inside a longer one
// ("GPUs" holds "gpu"), and a graphics word beats a script error wherever it stands. The texts are
// spelled out so that both platforms' wordings are checked on any system.
void TestAppModelLaunch::hintFromTheLastLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("macOS");
    QTest::addColumn<QString>("hint");
    const QString linuxGraphics = "The graphics system reported a problem. The game may need a faster graphics card or "
                                  "newer graphics drivers.";
    const QString macGraphics
        = "The graphics system reported a problem. The game may need a faster Mac or a newer macOS.";
    const QString scripts = "The game's scripts reported errors. The log below shows where.";
    const QString plain = "The last lines of the log below may show why.";

    QTest::newRow("no lines") << QStringList() << false << plain;
    QTest::newRow("nothing telling") << QStringList { "Godot Engine v4.3", "Bye" } << false << plain;
    QTest::newRow("Vulkan in capitals") << QStringList { "ERROR: VULKAN: device lost" } << false << linuxGraphics;
    QTest::newRow("Metal on a Mac") << QStringList { "Metal: no device" } << true << macGraphics;
    QTest::newRow("gpu inside a word") << QStringList { "Detected 2 GPUs" } << false << linuxGraphics;
    QTest::newRow("rendering") << QStringList { "ERROR: Rendering server crashed" } << false << linuxGraphics;
    QTest::newRow("script error") << QStringList { "SCRIPT ERROR: Invalid call" } << false << scripts;
    QTest::newRow("parse error") << QStringList { "x", "Parse Error: Expected end of statement" } << false << scripts;
    QTest::newRow("graphics wins over scripts, earlier line")
        << QStringList { "vulkan: swapchain", "SCRIPT ERROR: x" } << false << linuxGraphics;
    QTest::newRow("graphics wins over scripts, later line")
        << QStringList { "parse error", "gpu hang" } << true << macGraphics;
    // Lines are joined with line feeds: words on two lines are not a phrase, pieces on two lines not a word.
    QTest::newRow("phrase split over two lines") << QStringList { "SCRIPT", "ERROR" } << false << plain;
    QTest::newRow("word split over two lines") << QStringList { "vul", "kan", "g", "pu" } << false << plain;
    QTest::newRow("phrase without its space") << QStringList { "scripterror" } << false << plain;
}

void TestAppModelLaunch::hintFromTheLastLines()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, macOS);
    QFETCH(QString, hint);
    // Passed in rather than taken from the running system; only the operating system varies
    // between the rows.
    const HostPlatform platform { macOS ? HostPlatform::Os::macOS : HostPlatform::Os::gnuLinux,
                                  HostPlatform::Arch::x86_64 };
    QCOMPARE(GameSession::plainHint(lines, platform), hint);
}

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header.
TARVEL_TEST_MAIN(TestAppModelLaunch)
#include "tst_AppModelLaunch.moc"
