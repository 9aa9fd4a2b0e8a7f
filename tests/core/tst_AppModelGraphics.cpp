#include "AppStatePrinter.h"
#include "GameServer.h"
#include "PlayRun.h"
#include "QuickTimings.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "WindowOptionCases.h"
#include "core/AppModel.h"
#include "core/SettingsStore.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// The game and its engine are on disk, so playing needs no server.
const CodeHost closedPort { "http", "127.0.0.1:1" };
// Expected after the window options, at the very end of the command line.
const QStringList compatibilityArguments { "--rendering-driver", "opengl3" };
// Fails with the engine's Vulkan message, unless started with the OpenGL 3 driver; then stays open.
const QByteArray vulkanFailsThenStays = "play vulkan-fails\nplay stay\n";
// Ends the failure summary when the failed start already used compatibility graphics.
const QString alsoWithCompatibility = " (also with compatibility graphics)";

// The project path comes first and the window options follow, so { "--windowed" } gives --path,
// the project's folder, --windowed.
QStringList windowArguments(const QStringList& windowOptions)
{
    return QStringList { "--path", GameServer::installedProject() } + windowOptions;
}

// The state's text is this sentence alone, while the failure summary may add a hint after it. The
// steps exit at once, hence the 0 seconds.
QString failedAtOnce(int exitCode)
{
    return QString("The game closed after 0 seconds (exit code %1), so it did not start properly.").arg(exitCode);
}

// An invalid QVariant means that nothing was ever stored, which the tests tell apart from a stored
// "automatic".
QVariant storedGraphics()
{
    return SettingsStore::open().value("graphics");
}

// Starts the game with `start` and gives the arguments the engine was started with.
template<class Start> QStringList startedWith(AppModel& model, Start start)
{
    // The arguments of an earlier start would end the wait below at once and be taken for those of
    // this one.
    QFile::remove(GameServer::installedProject() + "/standin-play-args.txt");
    (model.*start)();
    // After ten seconds without a start the list stays empty, so the caller's comparison fails.
    if (!QTest::qWaitFor([] { return !GameServer::lastPlayArguments().isEmpty(); }, 10000))
        return {};
    return GameServer::lastPlayArguments();
}

// Plays and waits for the failure report.
bool failsAtOnce(AppModel& model)
{
    model.play();
    return PlayRun::settles(model) && model.failure().has_value();
}

} // namespace

// Tests that need the game to count as open set the quick run timings themselves; the others keep
// the default ones.
class TestAppModelGraphics : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the locale, so texts with numbers in them do not depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();
    void cleanup() { RunTimings::setCurrent({}); }

    void offeredOnlyAfterAGraphicsFailure_data();
    void offeredOnlyAfterAGraphicsFailure();
    void compatibilityComesAfterTheWindowArguments_data();
    void compatibilityComesAfterTheWindowArguments();
    void stayingOpenRemembersCompatibility();
    void failingWithCompatibilityTooSaysSo_data();
    void failingWithCompatibilityTooSaysSo();
    void switchingBackStopsPassingIt();
    void storedTextIsReadAsItsChoice_data();
    void storedTextIsReadAsItsChoice();

private:
    RecordingDesktop m_desktop;
};

// Leaves no installed game, no stored choice and no recorded desktop calls from the test before.
void TestAppModelGraphics::init()
{
    TestFiles::clearLauncherFolder();
    SettingsStore::open().clear();
    m_desktop = RecordingDesktop();
    RunTimings::setCurrent({});
}

// Two outputs that point to graphics and two that do not. Both kinds exit by themselves, so the
// output has to make the difference, not the mere failure.
void TestAppModelGraphics::offeredOnlyAfterAGraphicsFailure_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<bool>("offered");
    QTest::newRow("the engine's Vulkan message") << QByteArray("play vulkan-fails\n") << true;
    QTest::newRow("another graphics problem")
        << QByteArray("play print err ERROR: rendering device lost\nplay exit 3\n") << true;
    QTest::newRow("script error") << QByteArray("play print out SCRIPT ERROR: Invalid call\nplay exit 1\n") << false;
    QTest::newRow("nothing telling") << QByteArray("play print out Bye\nplay exit 1\n") << false;
}

void TestAppModelGraphics::offeredOnlyAfterAGraphicsFailure()
{
    QFETCH(QByteArray, steps);
    QFETCH(bool, offered);
    GameServer::installOnDisk(steps);
    AppModel model(m_desktop, closedPort);
    QVERIFY(!model.offersCompatibilityGraphics());
    QVERIFY(failsAtOnce(model));
    QCOMPARE(model.offersCompatibilityGraphics(), offered);
    if (offered)
        return;
    // Not offered, so not done either: the report stays, and nothing starts.
    const std::optional<FailureReport> report = model.failure();
    model.playWithCompatibilityGraphics();
    QVERIFY(!model.busy());
    QCOMPARE(model.failure(), report);
    // The one line is from the first Play, so the refused call did not start the engine.
    QCOMPARE(PlayRun::launcherLines(model).filter("• Starting").size(), 1);
}

// The rows pair the window settings with the options they must produce.
void TestAppModelGraphics::compatibilityComesAfterTheWindowArguments_data()
{
    WindowOptionCases::addRows();
}

// A start with compatibility graphics that the player stops before it counts as open keeps nothing.
void TestAppModelGraphics::compatibilityComesAfterTheWindowArguments()
{
    QFETCH(bool, fullscreen);
    QFETCH(ResolutionChoice, resolution);
    QFETCH(QStringList, windowOptions);
    // The plain Play fails and brings the offer, and the start with the OpenGL 3 driver then stays
    // open, all from the same installed steps.
    GameServer::installOnDisk(vulkanFailsThenStays);
    AppModel model(m_desktop, closedPort);
    model.setFullscreen(fullscreen);
    model.setResolution(resolution);
    QCOMPARE(startedWith(model, &AppModel::play), windowArguments(windowOptions));
    QVERIFY(PlayRun::settles(model));
    QVERIFY(model.offersCompatibilityGraphics());

    const QStringList expected = windowArguments(windowOptions) + compatibilityArguments;
    QCOMPARE(startedWith(model, &AppModel::playWithCompatibilityGraphics), expected);
    // The old report is cleared by the new start, and the state is still starting because the game
    // has not been open long enough to count as playing.
    QCOMPARE(model.failure(), std::nullopt);
    QCOMPARE(model.state(), AppState::starting());
    QCOMPARE(PlayRun::launcherLines(model).last(), "• Starting: Godot " + expected.join(' '));
    model.stopGame();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.state(), AppState::ready());
    // Neither the model nor the store has taken over the choice, so the plain Play below goes
    // without the extra arguments.
    QCOMPARE(model.graphics(), GraphicsChoice::Mode::automatic);
    QCOMPARE(storedGraphics(), QVariant());
    QCOMPARE(startedWith(model, &AppModel::play), windowArguments(windowOptions));
}

// The choice is stored only when the game has stayed open with it. Quick timings bring that moment
// within the test's wait.
void TestAppModelGraphics::stayingOpenRemembersCompatibility()
{
    RunTimings::setCurrent(QuickTimings::runTimings());
    GameServer::installOnDisk(vulkanFailsThenStays);
    {
        // This model ends with the block, so the one made afterwards can know the choice only from
        // the store.
        AppModel model(m_desktop, closedPort);
        QVERIFY(failsAtOnce(model));
        QSignalSpy graphicsChanged(&model, &AppModel::graphicsChanged);
        model.playWithCompatibilityGraphics();
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), AppState::playing(), 10000);
        // Counted once the state is playing: the failed Play came before the spy, and the start
        // with compatibility graphics gives one change.
        QCOMPARE(graphicsChanged.count(), 1);
        QCOMPARE(model.graphics(), GraphicsChoice::Mode::compatibility);
        QCOMPARE(storedGraphics(), QVariant("compatibility"));
        model.stopGame();
        QVERIFY(PlayRun::settles(model));

        // Every Play from now on has them, and the game stays open.
        QCOMPARE(startedWith(model, &AppModel::play), windowArguments({ "--windowed" }) + compatibilityArguments);
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), AppState::playing(), 10000);
        model.stopGame();
        QVERIFY(PlayRun::settles(model));
    }
    // The next start of the launcher too.
    AppModel model(m_desktop, closedPort);
    QCOMPARE(model.graphics(), GraphicsChoice::Mode::compatibility);
    QCOMPARE(startedWith(model, &AppModel::play), windowArguments({ "--windowed" }) + compatibilityArguments);
    model.stopGame();
    QVERIFY(PlayRun::settles(model));
}

// Both ways of starting with compatibility graphics must end in the same report: the offer after a
// failure, and the setting chosen beforehand.
void TestAppModelGraphics::failingWithCompatibilityTooSaysSo_data()
{
    QTest::addColumn<bool>("chosenInTheSettings");
    QTest::newRow("offered after a graphics failure") << false;
    QTest::newRow("chosen in the settings") << true;
}

// A graphics failure whatever the driver; nothing is remembered, and nothing more is offered.
void TestAppModelGraphics::failingWithCompatibilityTooSaysSo()
{
    QFETCH(bool, chosenInTheSettings);
    RunTimings::setCurrent(QuickTimings::runTimings());
    GameServer::installOnDisk("play print err ERROR: Vulkan device lost\nplay exit 1\n");
    AppModel model(m_desktop, closedPort);
    if (chosenInTheSettings) {
        model.setGraphics(GraphicsChoice::Mode::compatibility);
    } else {
        QVERIFY(failsAtOnce(model));
        // The first failure used the automatic choice, so its summary has the graphics hint but
        // not the remark about compatibility graphics.
        QCOMPARE(model.failure()->summary, failedAtOnce(1) + ' ' + HostPlatform::current().graphicsHint());
    }
    // Holds "compatibility" when it was chosen in the settings and nothing otherwise; the failure
    // must leave either as it is.
    const QVariant storedBefore = storedGraphics();
    QSignalSpy graphicsChanged(&model, &AppModel::graphicsChanged);
    // With the setting chosen there is no earlier report to clear, so only the new one is
    // signalled. After a first failure there are two signals, the clearing and the new report.
    QSignalSpy failureChanged(&model, &AppModel::failureChanged);
    const auto start = chosenInTheSettings ? &AppModel::play : &AppModel::playWithCompatibilityGraphics;
    QCOMPARE(startedWith(model, start), windowArguments({ "--windowed" }) + compatibilityArguments);
    QVERIFY(PlayRun::settles(model));

    QVERIFY(model.failure());
    QCOMPARE(model.failure()->summary,
             failedAtOnce(1) + ' ' + HostPlatform::current().graphicsHint() + alsoWithCompatibility);
    QVERIFY(model.failure()->lines.contains("ERROR: Vulkan device lost"));
    // Cleared as the start began, then the new report.
    QCOMPARE(failureChanged.count(), chosenInTheSettings ? 1 : 2);
    QCOMPARE(model.state(), AppState::needs(failedAtOnce(1)));
    QVERIFY(!model.offersCompatibilityGraphics());
    // The spy was made after setGraphics, so a change counted here could come only from the failed
    // start.
    QCOMPARE(graphicsChanged.count(), 0);
    QCOMPARE(storedGraphics(), storedBefore);
}

// Choosing in the settings takes effect without a failure before it, in both directions.
void TestAppModelGraphics::switchingBackStopsPassingIt()
{
    GameServer::installOnDisk("play stay\n");
    AppModel model(m_desktop, closedPort);
    QSignalSpy graphicsChanged(&model, &AppModel::graphicsChanged);
    model.setGraphics(GraphicsChoice::Mode::compatibility);
    QCOMPARE(startedWith(model, &AppModel::play), windowArguments({ "--windowed" }) + compatibilityArguments);
    model.stopGame();
    QVERIFY(PlayRun::settles(model));

    model.setGraphics(GraphicsChoice::Mode::automatic);
    // One signal for each of the two setGraphics calls; the start in between added none.
    QCOMPARE(graphicsChanged.count(), 2);
    // Going back stores "automatic" as a choice instead of removing the entry.
    QCOMPARE(storedGraphics(), QVariant("automatic"));
    QCOMPARE(startedWith(model, &AppModel::play), windowArguments({ "--windowed" }));
    model.stopGame();
    QVERIFY(PlayRun::settles(model));
}

// Only the exact lower-case word selects compatibility graphics; other text is read as automatic.
void TestAppModelGraphics::storedTextIsReadAsItsChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<GraphicsChoice::Mode>("mode");
    QTest::newRow("compatibility") << "compatibility" << GraphicsChoice::Mode::compatibility;
    QTest::newRow("automatic") << "automatic" << GraphicsChoice::Mode::automatic;
    QTest::newRow("unknown") << "opengl3" << GraphicsChoice::Mode::automatic;
    QTest::newRow("in capitals") << "Compatibility" << GraphicsChoice::Mode::automatic;
    QTest::newRow("empty") << "" << GraphicsChoice::Mode::automatic;
}

// Read without writing back, as the window size is; a game that stays open with its choice changes nothing.
void TestAppModelGraphics::storedTextIsReadAsItsChoice()
{
    QFETCH(QString, stored);
    QFETCH(GraphicsChoice::Mode, mode);
    RunTimings::setCurrent(QuickTimings::runTimings());
    // Written before the model is made, which is what reads it.
    SettingsStore::open().setValue("graphics", stored);
    GameServer::installOnDisk("play stay\n");
    AppModel model(m_desktop, closedPort);
    QCOMPARE(model.graphics(), mode);
    const QStringList extra = mode == GraphicsChoice::Mode::compatibility ? compatibilityArguments : QStringList();
    QCOMPARE(startedWith(model, &AppModel::play), windowArguments({ "--windowed" }) + extra);
    QTRY_COMPARE_WITH_TIMEOUT(model.state(), AppState::playing(), 10000);
    model.stopGame();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.graphics(), mode);
    // The text is kept even where it was not understood: "opengl3" plays as automatic and is still
    // "opengl3" afterwards.
    QCOMPARE(storedGraphics(), QVariant(stored));
}

TARVEL_TEST_MAIN(TestAppModelGraphics)
#include "tst_AppModelGraphics.moc"
