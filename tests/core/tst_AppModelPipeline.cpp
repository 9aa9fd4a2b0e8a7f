/*
 * Runs AppModel's Play from start to finish against a local HTTP server and checks what the player
 * and the log see of the download, unpacking, import and start. init gives a test an emptied
 * launcher folder and a healthy server; the test then swaps in slow, failing or changed routes,
 * calls play and waits with settles. Meanwhile Watch records states and step texts, and can stop
 * the game or cancel at a chosen step. The cancel and failure tests end in playsOnceHealthy, which
 * shows that the same model recovers. cleanup checks that no download folder is left behind.
 */
#include "AppStatePrinter.h"
#include "GameServer.h"
#include "PlayRun.h"
#include "QuickTimings.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "core/SettingsStore.h"
#include "processes/RunTimings.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// Starts with a slash because it is appended directly to the launcher's root folder.
const QString project = "/Game/godot-tarvel-main";
// A script for the program that plays the engine's part: the first word of a line names the run it
// applies to, import or play. A game told to stay has to be stopped by the test, which is what
// Watch::stopWhenStarting is for.
const QByteArray stayingGame = "import print out Importing\nplay print out Hello\nplay stay\n";

QString projectFolder()
{
    return LauncherFolder::root() + project;
}

// The arguments of the last game run, read back from a file in the project folder, one per line.
QStringList recordedArguments()
{
    QStringList lines = QString::fromUtf8(TestFiles::contentOf(projectFolder() + "/standin-play-args.txt")).split('\n');
    // The text ends in a newline, so split leaves an empty last element: "--path\n/x\n" gives
    // three parts, of which two are arguments. split returns at least one element even for empty
    // text, so removeLast has something to remove.
    lines.removeLast();
    return lines;
}

// Everything the window could see change, in order: each state with its text and each step text.
class Watch : public QObject
{
public:
    // Recording starts here, so the state the model is already in does not appear in states. The
    // model must outlive the watch, since the handlers read it through a reference; the tests
    // declare the watch after the model, which destroys it first.
    explicit Watch(AppModel& model)
        : m_model(model)
    {
        // The watch is the context object of this connection, so Qt drops it with the watch. That
        // lets several watches follow one model in turn, as in playsOnceHealthy and the loop over
        // two Plays.
        connect(&model, &AppModel::stateChanged, this, [this] {
            states.append(m_model.state());
            // Stopped once the engine runs, which the launch starts right after showing the state.
            if (m_stopWhenStarting && m_model.state() == AppState::starting())
                QTimer::singleShot(300, &m_model, &AppModel::stopGame);
        });
        // One cancel, though a step may show its text more than once; a new choice drops one still pending.
        m_cancel.setSingleShot(true);
        // The model is the receiver here, but the timer belongs to the watch: when the watch goes,
        // a cancel still pending goes with it.
        connect(&m_cancel, &QTimer::timeout, &model, &AppModel::cancel);
        connect(&model, &AppModel::stepTextChanged, this, [this] {
            // The text is recorded as it stands, the empty one included, so a finished Play leaves
            // "" at the end of the list.
            steps.append(m_model.stepText());
            // An empty m_cancelAt means that no cancel is wanted. Without that test, the empty
            // step text at the end of a Play would match it and start a cancel.
            if (!m_cancelAt.isEmpty() && m_model.stepText() == m_cancelAt && !m_cancel.isActive()) {
                // Even a delay of 0 goes through the event loop, so cancel runs after the model
                // has returned from emitting the signal, not in the middle of its own step change.
                m_cancel.start(m_cancelDelay);
                // Disarmed at once, so the same text shown again later, as the engine step is
                // after the checksums, does not cancel a second time.
                m_cancelAt.clear();
            }
        });
    }

    // The game is stopped as soon as it starts, which ends the job quickly.
    void stopWhenStarting() { m_stopWhenStarting = true; }
    // Arms one cancel, to come delay milliseconds after the step text shows. An empty text disarms
    // the watch and drops a cancel that is already counting down.
    void cancelAt(const QString& stepText, int delay)
    {
        m_cancel.stop();
        m_cancelAt = stepText;
        m_cancelDelay = delay;
    }

    // Repeats are kept, so a test can compare the full sequence and not just which states
    // occurred.
    QList<AppState> states;
    QStringList steps;

private:
    AppModel& m_model;
    bool m_stopWhenStarting = false;
    QString m_cancelAt;
    int m_cancelDelay = 0;
    QTimer m_cancel;
};

using PlayRun::launcherLines;
using PlayRun::settles;

} // namespace

class TestAppModelPipeline : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void playFromNothingSetsUpAndStartsTheGame();
    void secondPlayStartsAtOnce();
    void addonsAreFetchedAndTheSecondInspectionCached();
    void playsOfflineWhenEverythingIsInstalled();
    void importThatFailsIsRetriedNextTime();
    void cancelAtEachStep_data();
    void cancelAtEachStep();
    void failureAtEachStep_data();
    void failureAtEachStep();
    void unreachableHostKeepsQtsWordsInTheLog();
    void playDoesNothingWhileBusy();
    void addonThatCannotBeFetchedNeverLocksOutTheGameOnDisk_data();
    void addonThatCannotBeFetchedNeverLocksOutTheGameOnDisk();
    void uncachedGameOnDiskPlaysWithItsOwnEngine();

private:
    // Against a healthy server, Play sets up what is still missing and starts the game.
    void playsOnceHealthy(AppModel& model, const Archives::Files& extra);

    // Held by pointer because tests take the server down in the middle, to play offline, and
    // because each test gets a new one with request counts that start at zero.
    std::unique_ptr<GameServer> m_server;
    RecordingDesktop m_desktop;
};

// Sets everything a previous test may have changed: the timings, the files on disk, the settings
// and the server. The run timings matter in particular, since
// playFromNothingSetsUpAndStartsTheGame raises one of them.
void TestAppModelPipeline::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    RunTimings::setCurrent({});
    TestFiles::clearLauncherFolder();
    SettingsStore::open().clear();
    m_server = std::make_unique<GameServer>();
    m_server->serveGame(GameServer::game(stayingGame));
    m_server->serveEngine();
}

void TestAppModelPipeline::cleanup()
{
    // Checked after every test, so a cancelled or failed download must clear up behind itself just
    // as a finished one does. When the comparison fails, it returns before the reset; the next
    // init replaces the server in any case.
    QCOMPARE(TestFiles::downloadFolders(), QStringList());
    m_server.reset();
}

void TestAppModelPipeline::playFromNothingSetsUpAndStartsTheGame()
{
    // Long enough to count as open, then a normal end.
    RunTimings::setCurrent({ .stayedOpenAfter = std::chrono::milliseconds(2000) });
    // The game sleeps for 2.5 seconds against a threshold of 2000 ms, so the playing state appears
    // about half a second before the normal end. A sleep shorter than the threshold would take
    // that state out of the expected list.
    m_server->serveGame(GameServer::game("play print out Hello\nplay sleep 2.5\n"));
    AppModel model(m_desktop, m_server->codeHost());
    model.setFullscreen(false);
    model.setResolution(ResolutionChoice::r720);
    Watch watch(model);
    QCOMPARE(model.state(), AppState::notDownloaded());

    model.play();
    QVERIFY(settles(model, 40000));
    const QString engineStep = "Step 2 of 3 · Downloading Godot 4.3-stable";
    const QString importStep = "Step 3 of 3 · First-time setup, this can take a minute or more";
    // The engine step is there twice: its text shows first, the checksum list is fetched under a
    // text of its own, and then the text returns for the archive itself. The list is compared
    // whole, so a state added to the pipeline has to be added here in its place.
    QCOMPARE(watch.states,
             (QList<AppState> {
                 AppState::downloading("Step 1 of 3 · Downloading the game"), AppState::downloading(engineStep),
                 AppState::downloading("Step 2 of 3 · Fetching the official checksums"),
                 AppState::downloading(engineStep), AppState::downloading("Step 2 of 3 · Checking the download"),
                 AppState::downloading("Step 2 of 3 · Unpacking the engine"), AppState::settingUp(importStep),
                 AppState::starting(), AppState::playing(), AppState::ready() }));
    // The 720p choice becomes "--resolution 1280x720", and with fullscreen off the game gets
    // "--windowed".
    QCOMPARE(recordedArguments(),
             (QStringList { "--path", projectFolder(), "--windowed", "--resolution", "1280x720" }));
    // The full log is compared here, not just the launcher's own lines, so the game's "Hello" must
    // lie between the start and the normal end.
    QCOMPARE(model.log().lines(),
             (QStringList { "• Downloading the game from " + m_server->codeHost().repositoryPage().toString()
                                + " (branch main)",
                            "• Game ready: Tarvel, needs Godot 4.3",
                            "• Downloading Godot 4.3-stable (" + EngineSpec("4.3-stable").zipName()
                                + ") from the official godot-builds releases",
                            "Checksum (SHA-512) matches the official list.", "• Importing the project (first run)",
                            "• Starting: Godot --path " + projectFolder() + " --windowed --resolution 1280x720",
                            "Hello", "• Game closed normally" }));
    // What Play learned about the project is also written to disk, where a later model can read it
    // without inspecting the game again.
    QCOMPARE(ProjectInfo::fromJson(TestFiles::contentOf(LauncherFolder::root() + "/info.json")), model.info());
    QCOMPARE(TestFiles::contentOf(LauncherFolder::root() + "/imported-4.3-stable.txt"), "ok");
    QCOMPARE(model.failure(), std::nullopt);
    QCOMPARE(model.stepText(), QString());
}

// The first model is destroyed at the end of its block, so the second can know about the installed
// game, the engine and the finished import only from disk.
void TestAppModelPipeline::secondPlayStartsAtOnce()
{
    {
        AppModel first(m_desktop, m_server->codeHost());
        Watch watch(first);
        watch.stopWhenStarting();
        first.play();
        QVERIFY(settles(first));
        QCOMPARE(first.state(), AppState::ready());
    }
    AppModel model(m_desktop, m_server->codeHost());
    model.setFullscreen(true);
    // With the game's default resolution no "--resolution" is passed, which leaves "--fullscreen"
    // as the sole option after the path.
    model.setResolution(ResolutionChoice::gameDefault);
    Watch watch(model);
    watch.stopWhenStarting();
    // Counted after the first Play, so an equal count at the end means that the second one did not
    // fetch the game again. The engine needs no such baseline: its total of 1 is the first Play's
    // download.
    const int gameRequests = m_server->http().requestCount(GameServer::gamePath);
    const qsizetype logged = model.log().count();

    model.play();
    QVERIFY(settles(model));
    // There is no settingUp between them, because the first Play left the marker of a finished
    // import.
    QCOMPARE(watch.states, (QList<AppState> { AppState::starting(), AppState::ready() }));
    QCOMPARE(watch.steps, (QStringList { "Starting the game…", "" }));
    QCOMPARE(recordedArguments(), (QStringList { "--path", projectFolder(), "--fullscreen" }));
    QCOMPARE(launcherLines(model).mid(logged),
             (QStringList { "• Starting: Godot --path " + projectFolder() + " --fullscreen", "• Game stopped" }));
    QCOMPARE(m_server->http().requestCount(GameServer::gamePath), gameRequests);
    QCOMPARE(m_server->http().requestCount(GameServer::engineArchivePath()), 1);
}

// The game declares its add-on in .gitmodules, so Play can learn of it only after the game archive
// is unpacked. It then fetches the add-on into the project folder and inspects the project once
// more.
void TestAppModelPipeline::addonsAreFetchedAndTheSecondInspectionCached()
{
    m_server->serveGame(GameServer::game(
        stayingGame, { { ".gitmodules", m_server->gitmodules("addons/dialogue", "owner/dialogue") } }));
    m_server->serveAddon("owner/dialogue", { { "plugin.cfg", "[plugin]\n" } });
    AppModel model(m_desktop, m_server->codeHost());
    Watch watch(model);
    watch.stopWhenStarting();

    model.play();
    QVERIFY(settles(model));
    QVERIFY(watch.steps.contains("Step 1 of 3 · Fetching add-ons"));
    QVERIFY(model.log().lines().contains("Fetching add-on addons/dialogue"));
    QCOMPARE(TestFiles::contentOf(projectFolder() + "/addons/dialogue/plugin.cfg"), "[plugin]\n");
    // The first inspection saw no add-on folder yet; the cache holds the second.
    QCOMPARE(model.info().addons, QStringList { "dialogue" });
    QCOMPARE(ProjectInfo::fromJson(TestFiles::contentOf(LauncherFolder::root() + "/info.json"))->addons,
             QStringList { "dialogue" });
    QCOMPARE(model.state(), AppState::ready());
}

// With the game installed on disk and the server gone, a request would fail at the closed port and
// leave a "Problem" line. The empty filter therefore shows that Play got by without the network.
void TestAppModelPipeline::playsOfflineWhenEverythingIsInstalled()
{
    GameServer::installOnDisk(stayingGame);
    m_server.reset();
    AppModel model(m_desktop, CodeHost { "http", "127.0.0.1:1" });
    QCOMPARE(model.state(), AppState::ready());
    Watch watch(model);
    watch.stopWhenStarting();

    model.play();
    QVERIFY(settles(model));
    QCOMPARE(watch.states, (QList<AppState> { AppState::starting(), AppState::ready() }));
    QCOMPARE(launcherLines(model).filter("Problem"), QStringList());
    m_server = std::make_unique<GameServer>();
}

// A failed import does not block the game: Play logs the exit code, leaves the marker unwritten
// and starts the game anyway. The absent marker is what makes the next Play import again.
void TestAppModelPipeline::importThatFailsIsRetriedNextTime()
{
    m_server->serveGame(GameServer::game("import exit 1\nplay stay\n"));
    AppModel model(m_desktop, m_server->codeHost());
    Watch watch(model);
    watch.stopWhenStarting();
    model.play();
    QVERIFY(settles(model));
    QVERIFY(launcherLines(model).contains(
        "• Setup finished with exit code 1; Godot will try to import again while starting the game."));
    QVERIFY(!QFileInfo::exists(LauncherFolder::root() + "/imported-4.3-stable.txt"));
    QVERIFY(watch.states.contains(AppState::starting()));

    // Emptied so that first() is the first state of the second Play. It is settingUp, not
    // downloading, since the game and the engine are already in place.
    watch.states.clear();
    model.play();
    QVERIFY(settles(model));
    QCOMPARE(watch.states.first().kind, AppState::Kind::settingUp);
}

// Cancelling up to the verification leaves the model at notDownloaded, even where the game itself
// has already arrived, because the engine is still missing. Cancelling the import leaves it ready,
// as both are on disk by then.
void TestAppModelPipeline::cancelAtEachStep_data()
{
    QTest::addColumn<QString>("stepText");
    QTest::addColumn<int>("delay"); // after the step text shows; 0: at once
    QTest::addColumn<QString>("slowPath"); // served slowly; empty: nothing
    QTest::addColumn<AppState>("after");
    const QString addon = GameServer::addonPath("owner/dialogue");
    QTest::newRow("game download") << "Step 1 of 3 · Downloading the game" << 300 << GameServer::gamePath
                                   << AppState::notDownloaded();
    QTest::newRow("add-on download") << "Step 1 of 3 · Fetching add-ons" << 300 << addon << AppState::notDownloaded();
    QTest::newRow("engine download") << "Step 2 of 3 · Downloading Godot 4.3-stable" << 300
                                     << GameServer::engineArchivePath() << AppState::notDownloaded();
    // Checking the archive may be over quickly, so the cancel is queued as soon as the text shows.
    // The other rows wait 300 ms so that their step is under way.
    QTest::newRow("verification") << "Step 2 of 3 · Checking the download" << 0 << QString()
                                  << AppState::notDownloaded();
    QTest::newRow("import") << "Step 3 of 3 · First-time setup, this can take a minute or more" << 300 << QString()
                            << AppState::ready();
}

// Cancels one step, checks that it ended as a cancel and not as a problem, and then plays again
// with the same model to show that no leftover of the cancelled job stands in the way.
void TestAppModelPipeline::cancelAtEachStep()
{
    QFETCH(QString, stepText);
    QFETCH(int, delay);
    QFETCH(QString, slowPath);
    QFETCH(AppState, after);
    const Archives::Files gitmodules { { ".gitmodules", m_server->gitmodules("addons/dialogue", "owner/dialogue") } };
    // Only the import that is cancelled takes a while; the game stays on disk for the Play after.
    const bool cancelsTheImport = stepText.startsWith("Step 3");
    // The import sleeps for 2 seconds, so a cancel 300 ms after its text shows still finds it
    // running.
    m_server->serveGame(GameServer::game(cancelsTheImport ? "import sleep 2\nplay stay\n" : "play stay\n", gitmodules));
    m_server->serveAddon("owner/dialogue", { { "plugin.cfg", "[plugin]\n" } });
    // 2,000,000 bytes at 200,000 a second take ten seconds, so a cancel after 300 ms lands well
    // inside the download. The body is no valid archive, which does not matter because it never
    // arrives in full.
    if (!slowPath.isEmpty())
        m_server->http().serve(slowPath, { .body = QByteArray(2'000'000, 'x'), .bytesPerSecond = 200'000 });
    AppModel model(m_desktop, m_server->codeHost());
    Watch watch(model);
    watch.cancelAt(stepText, delay);

    model.play();
    QVERIFY(settles(model));
    QCOMPARE(model.state(), after);
    QCOMPARE(launcherLines(model).last(), "• Cancelled");
    QCOMPARE(launcherLines(model).filter("Problem"), QStringList());
    QCOMPARE(model.failure(), std::nullopt);
    QCOMPARE(TestFiles::downloadFolders(), QStringList());
    // An import cut short must not count as done; with the marker written, the next Play would
    // skip it.
    if (cancelsTheImport)
        QVERIFY(!QFileInfo::exists(LauncherFolder::root() + "/imported-4.3-stable.txt"));

    // This watch stays connected during the next Play, so it is disarmed first and cannot cancel
    // that one too.
    watch.cancelAt({}, 0);
    playsOnceHealthy(model, gitmodules);
}

// A row replaces one route of a healthy server and names the step where Play must stop, with the
// start of the message for the player.
void TestAppModelPipeline::failureAtEachStep_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<HttpTestServer::Route>("route");
    QTest::addColumn<QString>("stepText");
    QTest::addColumn<QString>("message");
    const HttpTestServer::Route missing { .status = 404, .body = "Not Found" };
    const QString notFound = "The server answered with status 404 for 127.0.0.1.";
    const QString gameStep = "Step 1 of 3 · Downloading the game";
    const QString engineStep = "Step 2 of 3 · Downloading Godot 4.3-stable";
    QTest::newRow("game archive missing") << GameServer::gamePath << missing << gameStep << notFound;
    QTest::newRow("add-on missing") << GameServer::addonPath("owner/dialogue") << missing
                                    << "Step 1 of 3 · Fetching add-ons" << notFound;
    QTest::newRow("release missing") << GameServer::checksumListPath() << missing
                                     << "Step 2 of 3 · Fetching the official checksums"
                                     << "Godot 4.3-stable was not found on the official download page (status 404).";
    QTest::newRow("engine archive missing") << GameServer::engineArchivePath() << missing << engineStep << notFound;
    // This download itself succeeds, so the failure belongs to the checking step: the body does
    // not hash to the SHA-512 in the official list.
    QTest::newRow("engine archive tampered")
        << GameServer::engineArchivePath() << HttpTestServer::Route { .body = "tampered" }
        << "Step 2 of 3 · Checking the download"
        << "The engine download did not match its official checksum, so it was thrown away. Please try again.";
    // The server closes after 50,000 of 100,000 bytes, so the connection ends in the middle of the
    // body and not with an error status.
    QTest::newRow("connection cut") << GameServer::gamePath
                                    << HttpTestServer::Route { .body = QByteArray(100'000, 'x'), .closeAfter = 50'000 }
                                    << gameStep << "Connection closed";
}

void TestAppModelPipeline::failureAtEachStep()
{
    QFETCH(QString, failingPath);
    QFETCH(HttpTestServer::Route, route);
    QFETCH(QString, stepText);
    QFETCH(QString, message);
    const Archives::Files gitmodules { { ".gitmodules", m_server->gitmodules("addons/dialogue", "owner/dialogue") } };
    m_server->serveGame(GameServer::game(stayingGame, gitmodules));
    m_server->serveAddon("owner/dialogue", { { "plugin.cfg", "[plugin]\n" } });
    // Must come after serveGame and serveAddon, which would otherwise put the healthy answer back
    // on the same path.
    m_server->http().serve(failingPath, route);
    AppModel model(m_desktop, m_server->codeHost());

    model.play();
    QVERIFY(settles(model));
    // A cut may be told with the byte counts after "Connection closed".
    QCOMPARE(model.state().kind, AppState::Kind::needs);
    QVERIFY2(model.state().text.startsWith(message), qPrintable(model.state().text));
    // From here on the full text is used, so the log line is compared exactly even when the row
    // gave just its beginning.
    message = model.state().text;
    // The step text stays, to show where Play stopped, while progress and detail are cleared.
    QCOMPARE(model.stepText(), stepText);
    QCOMPARE(model.progress(), std::nullopt);
    QCOMPARE(model.detail(), QString());
    QCOMPARE(launcherLines(model).last(), "• Problem: " + message);
    QCOMPARE(model.failure(), std::nullopt);

    playsOnceHealthy(model, gitmodules);
}

// Puts the healthy routes back over whatever the caller had slowed or broken, then plays on the
// caller's model. extra must declare the dialogue add-on in .gitmodules, because the last check
// reads its file. A failed check returns from this helper alone, so callers make it their last
// step.
void TestAppModelPipeline::playsOnceHealthy(AppModel& model, const Archives::Files& extra)
{
    m_server->serveGame(GameServer::game(stayingGame, extra));
    m_server->serveAddon("owner/dialogue", { { "plugin.cfg", "[plugin]\n" } });
    m_server->serveEngine();
    Watch watch(model);
    watch.stopWhenStarting();
    model.play();
    QVERIFY(settles(model));
    QVERIFY(watch.states.contains(AppState::starting()));
    QCOMPARE(model.state(), AppState::ready());
    QCOMPARE(TestFiles::contentOf(projectFolder() + "/addons/dialogue/plugin.cfg"), "[plugin]\n");
}

// The player reads our sentence; the log keeps what Qt said beside it.
void TestAppModelPipeline::unreachableHostKeepsQtsWordsInTheLog()
{
    // The server lives just long enough to hand out its address. By the time the model uses it
    // nothing listens there, so the connection is refused at once and does not run into a timeout.
    const CodeHost gone = [] {
        const GameServer server;
        return server.codeHost();
    }();
    AppModel model(m_desktop, gone);

    model.play();
    QVERIFY(settles(model));
    const QString sentence = "Could not reach 127.0.0.1. Check the internet connection, then press Play again.";
    QCOMPARE(model.state(), AppState::needs(sentence));
    QCOMPARE(launcherLines(model).last(), "• Problem: " + sentence + " (Qt: Connection refused)");
}

// The slow route keeps the first Play downloading for up to ten seconds. A second play comes
// before the event loop has run and a third during the download; the count of 1 after everything
// has settled shows that neither was started or queued.
void TestAppModelPipeline::playDoesNothingWhileBusy()
{
    m_server->http().serve(GameServer::gamePath, { .body = QByteArray(2'000'000, 'x'), .bytesPerSecond = 200'000 });
    AppModel model(m_desktop, m_server->codeHost());
    model.play();
    QVERIFY(model.busy());
    model.play();
    QTRY_COMPARE(model.state().kind, AppState::Kind::downloading);
    QTRY_COMPARE(m_server->http().requestCount(GameServer::gamePath), 1);
    model.play();
    // Ends the download early, so the test does not wait for the whole slow body.
    model.cancel();
    QVERIFY(settles(model));
    QCOMPARE(m_server->http().requestCount(GameServer::gamePath), 1);
}

// The rows fail in three different ways: the fetch is answered with an error, the address is on a
// host the app does not fetch from, or the target folder lies outside the project.
void TestAppModelPipeline::addonThatCannotBeFetchedNeverLocksOutTheGameOnDisk_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url"); // "" for the test server's repository owner/gone, which answers 404
    QTest::addColumn<QString>("problem");
    QTest::newRow("repository answers 404") << "addons/gone"
                                            << ""
                                            << "The server answered with status 404 for 127.0.0.1.";
    QTest::newRow("another host") << "addons/gone"
                                  << "https://elsewhere.invalid/a/gone.git"
                                  << "The game needs the add-on \"addons/gone\" from "
                                     "https://elsewhere.invalid/a/gone.git, which this app can only fetch from GitHub.";
    QTest::newRow("path outside the game")
        << "../gone"
        << ""
        << "The add-on path \"../gone\" points outside the game's folder, so it was not fetched.";
}

// The game on disk still plays, every time; the add-on is tried again on each Play.
void TestAppModelPipeline::addonThatCannotBeFetchedNeverLocksOutTheGameOnDisk()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    QFETCH(QString, problem);
    GameServer::installOnDisk(stayingGame);
    // A row with its own url needs a hand-written .gitmodules, as the server's helper takes a
    // repository name and not a full address.
    const QByteArray declared = url.isEmpty()
        ? m_server->gitmodules(path, "owner/gone")
        : "[submodule \"gone\"]\n\tpath = " + path.toUtf8() + "\n\turl = " + url.toUtf8() + "\n";
    TestFiles::write(projectFolder() + "/.gitmodules", declared);
    AppModel model(m_desktop, m_server->codeHost());
    // The log is not cleared between the rounds, so the same problem line must be there once after
    // the first Play and twice after the second. A single line after two Plays would mean that the
    // add-on was not tried again.
    for (int play = 1; play <= 2; ++play) {
        Watch watch(model);
        watch.stopWhenStarting();
        model.play();
        QVERIFY(settles(model));
        QVERIFY2(watch.states.contains(AppState::starting()), qPrintable(launcherLines(model).join('\n')));
        QCOMPARE(launcherLines(model).count("• Problem: " + problem), play);
        QCOMPARE(model.state(), AppState::ready());
    }
    // The engine was installed beforehand, and trouble with an add-on must not lead to fetching it
    // again.
    QCOMPARE(m_server->http().requestCount(GameServer::engineArchivePath()), 0);
}

// A game that lies on disk without info.json is inspected by Play itself, which then picks the
// engine that project.godot names, here 4.2 and not the 4.3 the server offers.
void TestAppModelPipeline::uncachedGameOnDiskPlaysWithItsOwnEngine()
{
    // Made before the game is on disk, so that Play, not the start, finds it uncached.
    AppModel model(m_desktop, m_server->codeHost());
    const EngineSpec own { "4.2-stable", false };
    Archives::Files files = GameServer::game(stayingGame);
    // The quotes are part of the match, so just the quoted version in project.godot changes. It
    // has to agree with the 4.2-stable engine written below, or Play would look for an engine that
    // is not there.
    files["project.godot"].replace("\"4.3\"", "\"4.2\"");
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        TestFiles::write(projectFolder() + '/' + file.key(), file.value());
    TestFiles::writeExecutable(TestFiles::engineProgram(own), TestFiles::contentOf(TARVEL_STANDIN));
    // Counts as a finished import for this engine, so Play can go straight to starting the game.
    TestFiles::write(LauncherFolder::root() + "/imported-4.2-stable.txt", "ok");
    // Confirms the precondition: the model has no knowledge yet of the project that was just
    // written.
    QCOMPARE(model.info(), ProjectInfo::placeholder());

    Watch watch(model);
    watch.stopWhenStarting();
    model.play();
    QVERIFY(settles(model));
    QVERIFY2(watch.states.contains(AppState::starting()), qPrintable(launcherLines(model).join('\n')));
    QCOMPARE(model.info().godotVersion, "4.2");
    QCOMPARE(ProjectInfo::fromJson(TestFiles::contentOf(LauncherFolder::root() + "/info.json")), model.info());
    // Fetching an engine begins with the checksum list, so no request for it means that the engine
    // on disk was used.
    QCOMPARE(m_server->http().requestCount(GameServer::checksumListPath()), 0);
    QCOMPARE(model.state(), AppState::ready());
}

TARVEL_TEST_MAIN(TestAppModelPipeline)
#include "tst_AppModelPipeline.moc"
