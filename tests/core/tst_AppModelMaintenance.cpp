/*
 * Checks what AppModel does around playing: updating, reinstalling and removing the game, copying
 * the report or the log, showing folders and quitting. RecordingDesktop takes the place of the
 * real desktop: a test queues button answers beforehand, then reads which alerts, clipboard texts
 * and revealed paths were recorded. To show that an action changed nothing, a test compares two
 * Observed snapshots of the model and its files. BusyModel brings a model into one chosen phase of
 * a long job and must be followed by reach() before the phase can be relied on. Files, settings,
 * desktop and timings are shared, so init() resets them before each test.
 */
#include "GameServer.h"
#include "PlayRun.h"
#include "QuickTimings.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/ByteCount.h"
#include "base/LauncherFolder.h"
#include "base/Paths.h"
#include "core/AppModel.h"
#include "core/SettingsStore.h"
#include "engine/EngineSpec.h"
#include "processes/RunTimings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Given to models whose test needs no download.
const CodeHost closedPort { "http", "127.0.0.1:1" };
const QString removeTitle = "Remove the game and the engine?";
// The position in the list is the answer a test queues: 0 removes, 1 cancels. The same goes for
// the quit buttons, where 0 quits and 1 keeps the launcher open.
const QStringList removeButtons { "Remove", "Cancel" };
const QStringList quitButtons { "Quit", "Keep open" };

QString projectFolder()
{
    return LauncherFolder::root() + "/Game/godot-tarvel-main";
}

// Its name carries the engine release. Without this file, play() imports the project again before
// it starts the game, which BusyModel uses to reach the import.
QString installedMarker()
{
    return LauncherFolder::root() + "/imported-" + GameServer::release + ".txt";
}

QString infoJson()
{
    return LauncherFolder::root() + "/info.json";
}

// exists() follows links, so it is false for a link whose target is missing. The second test still
// sees the link itself, so a dangling leftover counts as being on disk.
bool onDisk(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Matches the markers of all engine releases, not just the current one, so that one left from
// another release shows up as well.
QStringList markers()
{
    return QDir(LauncherFolder::root())
        .entryList({ "imported-*" }, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString removeText(const QString& size)
{
    return "This frees " + size + ". Your saved games (in Godot's own folder) are kept.";
}

// Plays the installed game, which is expected to end early and leave a failure report.
void endWithAFailure(AppModel& model)
{
    model.play();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
    QVERIFY(model.failure());
}

// Everything a maintenance action could change about a model, to see that it changed nothing.
struct Observed
{
    // Holds the contents and not just the names, so a rewritten file counts as a change.
    QMap<QString, QByteArray> files;
    AppState state;
    QString stepText;
    std::optional<double> progress;
    QString detail;
    std::optional<FailureReport> failure;
    ProjectInfo info;
    QStringList log;
    // Filled from busy().
    bool workHeld = false;

    // The values are listed in the order of the fields, which aggregate initialisation relies on.
    // A new field needs its value at the same place here; the defaulted comparison then covers it.
    static Observed of(AppModel& model)
    {
        // The run log of the job under way is written on its own thread, whenever its lines are due.
        QMap<QString, QByteArray> files = TestFiles::filesBelow(LauncherFolder::root());
        files.removeIf([](const auto& file) { return file.key().startsWith("Logs/"); });
        return { files,           model.state(), model.stepText(),    model.progress(), model.detail(),
                 model.failure(), model.info(),  model.log().lines(), model.busy() };
    }

    friend bool operator==(const Observed&, const Observed&) = default;
};

// The long jobs during which the model is busy. The engine's checksum list trickles in, so its download lasts until
// cancelled; the import and the game stay until they are terminated.
struct BusyModel
{
    // Starts from a complete installation and takes away what the phase must still produce:
    // without the engine folder play() begins by downloading, without the marker by importing, and
    // with both in place it starts the game. The disk is arranged before the model is built.
    explicit BusyModel(RecordingDesktop& desktop, const QString& phase)
    {
        // 100000 bytes at 1000 a second take 100 seconds, far longer than the waits in these
        // tests, so the download cannot finish by itself.
        server.http().serve(GameServer::checksumListPath(),
                            { .body = QByteArray(100000, '#'), .bytesPerSecond = 1000 });
        GameServer::installOnDisk("import stay\nplay stay\n");
        if (phase == "downloading")
            QDir(LauncherFolder::root() + "/Engine").removeRecursively();
        if (phase == "setting up")
            QFile::remove(installedMarker());
        model = std::make_unique<AppModel>(desktop, server.codeHost());
        model->play();
    }

    // Waits until the job is in `phase`. The stand-in's process id file shows that the engine runs.
    void reach(const QString& phase)
    {
        // A failing check returns from this function only. Callers must look at
        // QTest::currentTestFailed() before they go on.
        QVERIFY(model->busy());
        if (phase == "downloading") {
            QTRY_VERIFY(model->state().is(AppState::Kind::downloading));
        } else if (phase == "setting up") {
            QTRY_VERIFY(QFileInfo::exists(projectFolder() + "/standin-import-pid.txt"));
            QVERIFY(model->state().is(AppState::Kind::settingUp));
        } else if (phase == "starting") {
            // The process has only just begun when its id file appears, and the open time set in
            // init() is 2 seconds, so the state is still starting.
            QTRY_VERIFY(QFileInfo::exists(projectFolder() + "/standin-play-pid.txt"));
            QCOMPARE(model->state(), AppState::starting());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(model->state().is(AppState::Kind::playing), 15000);
        }
    }

    // Declared before the model and so destroyed after it: the server is there for as long as the
    // model may still talk to it.
    GameServer server;
    std::unique_ptr<AppModel> model;
};

} // namespace

class TestAppModelMaintenance : public QObject
{
    Q_OBJECT
private slots:
    // Text formatted through the default QLocale must not vary with the machine, since alerts are
    // compared word for word.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();

    void busyModelIgnoresTheActions_data();
    void busyModelIgnoresTheActions();

    void copyFailure_data();
    void copyFailure();
    void copyLog_data();
    void copyLog();

    void downloadsAgainKeepingTheSaves_data();
    void downloadsAgainKeepingTheSaves();

    void removeDeletesOnlyTheLauncherFolder();
    void removeThroughALinkedLauncherFolderFreesWhatItCounts();
    void removeDeclinedKeepsEverything_data();
    void removeDeclinedKeepsEverything();
    void removeWithNothingDownloadedStillAsks();

    void revealInFinder_data();
    void revealInFinder();
    void revealAfterAFirstDownloadThatEndedEarly_data();
    void revealAfterAFirstDownloadThatEndedEarly();
    void showSaves_data();
    void showSaves();

    void quitWhenIdleAsksNothing_data();
    void quitWhenIdleAsksNothing();
    void quitWhileBusyAsksThenCancels_data();
    void quitWhileBusyAsksThenCancels();

private:
    // Member of the test object, so that it outlives each model that was given it.
    RecordingDesktop m_desktop;
};

// Saves and the targets of links lie outside the launcher folder, so clearing that folder is not
// enough. A save left by an earlier test would, for one, make the "no saves" row find a folder to
// show.
void TestAppModelMaintenance::init()
{
    TestFiles::clearLauncherFolder();
    QDir(QDir::homePath() + "/outside").removeRecursively();
    QDir(Paths::userDataFolder() + "/godot").removeRecursively();
    SettingsStore::open().clear();
    m_desktop = RecordingDesktop();
    // Shortened so that the rows which need an open game wait two seconds instead of the default.
    RunTimings::setCurrent({ .stayedOpenAfter = std::chrono::milliseconds(2000) });
}

// Cancelling ends in a state that fits what is on disk: with the engine folder gone the model is
// back at not downloaded, while an import cut short still leaves it ready.
void TestAppModelMaintenance::busyModelIgnoresTheActions_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("endLine");
    QTest::addColumn<AppState>("endState");
    QTest::newRow("downloading") << "downloading"
                                 << "• Cancelled" << AppState::notDownloaded();
    QTest::newRow("setting up") << "setting up"
                                << "• Cancelled" << AppState::ready();
    QTest::newRow("starting") << "starting"
                              << "• Game stopped" << AppState::ready();
    // The one run that waits until the game counts as open (shortened in init).
    QTest::newRow("playing") << "playing"
                             << "• Game stopped" << AppState::ready();
}

void TestAppModelMaintenance::busyModelIgnoresTheActions()
{
    QFETCH(QString, phase);
    QFETCH(QString, endLine);
    QFETCH(AppState, endState);
    BusyModel busy(m_desktop, phase);
    AppModel& model = *busy.model;
    busy.reach(phase);
    // The checks inside reach() cannot end this function, so a phase that was missed has to be
    // caught here.
    if (QTest::currentTestFailed())
        return;

    // No event loop is run between this snapshot and the last comparison, so the job's own timer
    // and network events cannot alter the model in between. A difference comes from the action
    // just called.
    const Observed before = Observed::of(model);
    model.updateGame();
    QVERIFY(Observed::of(model) == before);
    model.reinstall();
    QVERIFY(Observed::of(model) == before);
    // No answer is queued: a busy model has to turn this down before it asks anything, which the
    // empty list of alerts confirms.
    model.removeEverything();
    QVERIFY(Observed::of(model) == before);
    QVERIFY(m_desktop.alerts.isEmpty());

    // The job that ran all along is still the one that ends now.
    model.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
    QCOMPARE(model.log().lines().last(), endLine);
    QCOMPARE(model.state(), endState);
    QCOMPARE(model.failure(), std::nullopt);
    // Neither updateGame() nor reinstall() went on to fetch the game, not even in the phase that
    // was already downloading the engine.
    QCOMPARE(busy.server.http().requestCount(GameServer::gamePath), 0);
}

// Without a report the clipboard is left alone, so the expected list is empty instead of holding
// an empty text.
void TestAppModelMaintenance::copyFailure_data()
{
    QTest::addColumn<QByteArray>("steps"); // empty: the game is not played
    QTest::addColumn<bool>("emptyLogWhileRunning");
    QTest::addColumn<QStringList>("clipboard");
    const QString summary = "The game closed after 0 seconds (exit code 4), so it did not start properly. The last "
                            "lines of the log below may show why.";
    QTest::newRow("no report") << QByteArray() << false << QStringList();
    QTest::newRow("report with lines") << QByteArray(
        "play print out Loading\nplay print err crashed here\nplay exit 4\n")
                                       << false
                                       << QStringList { summary + "\n\n• Starting: Godot --path " + projectFolder()
                                                        + " --windowed\nLoading\ncrashed here" };
    // The half second gives the test time to empty the log while the game still runs, and is cut
    // to the same "0 seconds" as in the other report. The blank line after the summary stays even
    // with no lines to follow it.
    QTest::newRow("report without lines")
        << QByteArray("play sleep 0.5\nplay exit 4\n") << true << QStringList { summary + "\n\n" };
}

void TestAppModelMaintenance::copyFailure()
{
    QFETCH(QByteArray, steps);
    QFETCH(bool, emptyLogWhileRunning);
    QFETCH(QStringList, clipboard);
    GameServer::installOnDisk(steps);
    AppModel model(m_desktop, closedPort);
    if (!steps.isEmpty()) {
        model.play();
        if (emptyLogWhileRunning) {
            // Waits until the run is under way before emptying the log, so that the start line is
            // gone from it and the report has no lines to keep.
            QTRY_COMPARE(model.state(), AppState::starting());
            model.log().setLines({});
        }
        QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
        QVERIFY(model.failure());
    }
    model.copyFailure();
    QCOMPARE(m_desktop.clipboard, clipboard);
}

// An empty log is still copied, as one empty text, whereas copyFailure() without a report copies
// nothing.
void TestAppModelMaintenance::copyLog_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty log") << QStringList() << "";
    QTest::newRow("three lines") << QStringList { "• Downloading the game", "ERROR: x", "done" }
                                 << "• Downloading the game\nERROR: x\ndone";
}

void TestAppModelMaintenance::copyLog()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    AppModel model(m_desktop, closedPort);
    // Sets the lines directly, so no game has to run.
    model.log().setLines(lines);
    model.copyLog();
    QCOMPARE(m_desktop.clipboard, QStringList { text });
}

void TestAppModelMaintenance::downloadsAgainKeepingTheSaves_data()
{
    QTest::addColumn<bool>("engineToo");
    QTest::newRow("update the game") << false;
    QTest::newRow("reinstall") << true;
}

// Each kind of old file gets a telltale: stale.txt in the project, stale-engine.txt in the engine
// folder, and a marker of another release. What is left of them shows what was deleted, and the
// server's request counts show what was fetched again.
void TestAppModelMaintenance::downloadsAgainKeepingTheSaves()
{
    QFETCH(bool, engineToo);
    GameServer server;
    server.serveGame(GameServer::game("play exit 0\n", { { "fresh.txt", "new build\n" } }));
    server.serveEngine();
    GameServer::installOnDisk("play stay\n");
    TestFiles::write(projectFolder() + "/stale.txt", "old build\n");
    const QString engineFolder = EngineSpec(GameServer::release).folder();
    TestFiles::write(engineFolder + "/stale-engine.txt");
    TestFiles::write(LauncherFolder::root() + "/imported-4.2-stable.txt", "ok");
    // Differs from the placeholder in its tagline, so the test can tell the old description from a
    // reset one. It is written before the model is built, because the model reads it on
    // construction.
    ProjectInfo older = ProjectInfo::placeholder();
    older.tagline = "An older build.";
    TestFiles::write(infoJson(), older.toJson());

    AppModel model(m_desktop, server.codeHost());
    QCOMPARE(model.info(), older);
    const QString save = model.savesFolder() + "/save.dat";
    TestFiles::write(save, "progress\n");
    QCOMPARE(model.state(), AppState::ready());
    if (engineToo)
        model.reinstall();
    else
        model.updateGame();

    // Deleted at once; the description and the saves stay until the new download rewrites the one.
    QVERIFY(!onDisk(LauncherFolder::root() + "/Game"));
    // The marker of the other release goes along with the current one.
    QCOMPARE(markers(), QStringList());
    // Updating the game keeps the engine folder as it is; only a reinstall clears it.
    QCOMPARE(onDisk(engineFolder + "/stale-engine.txt"), !engineToo);
    QCOMPARE(TestFiles::contentOf(infoJson()), older.toJson());
    QCOMPARE(TestFiles::contentOf(save), "progress\n");
    QVERIFY(model.busy());

    // Covers the download and the import that follows it.
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 20000);
    QCOMPARE(model.state(), AppState::ready());
    QCOMPARE(model.failure(), std::nullopt);
    QCOMPARE(TestFiles::contentOf(projectFolder() + "/fresh.txt"), "new build\n");
    QVERIFY(!onDisk(projectFolder() + "/stale.txt"));
    // Only the current release gets its marker back, once the new project has been imported.
    QCOMPARE(markers(), QStringList { QFileInfo(installedMarker()).fileName() });
    QVERIFY(QFileInfo::exists(projectFolder() + "/standin-import-args.txt"));
    QVERIFY(!QFileInfo::exists(projectFolder() + "/standin-play-args.txt"));
    QVERIFY(model.info() != older);
    QCOMPARE(TestFiles::contentOf(infoJson()), model.info().toJson());
    QCOMPARE(TestFiles::contentOf(save), "progress\n");
    QCOMPARE(server.http().requestCount(GameServer::gamePath), 1);
    // A reinstall fetches the checksum list and the engine archive once each, an update neither of
    // them; the game itself is fetched once in both.
    QCOMPARE(server.http().requestCount(GameServer::checksumListPath()), engineToo ? 1 : 0);
    QCOMPARE(server.http().requestCount(GameServer::engineArchivePath()), engineToo ? 1 : 0);
    QCOMPARE(onDisk(engineFolder + "/stale-engine.txt"), !engineToo);
}

// Links inside the launcher folder lead outside it: to a folder with files, to a file, and to nothing.
void TestAppModelMaintenance::removeDeletesOnlyTheLauncherFolder()
{
    // The game prints a line and fails, so that there is a log and a report for the removal to
    // clear.
    GameServer::installOnDisk("play print out goodbye\nplay exit 1\n");
    ProjectInfo deluxe = ProjectInfo::placeholder();
    deluxe.name = "Tarvel Deluxe";
    TestFiles::write(infoJson(), deluxe.toJson());
    const QString outside = QDir::homePath() + "/outside";
    TestFiles::write(outside + "/keep.txt", "mine\n");
    TestFiles::write(outside + "/sub/deep.txt", "mine too\n");
    QVERIFY(QFile::link(outside, LauncherFolder::root() + "/Game/link-to-folder"));
    QVERIFY(QFile::link(outside + "/keep.txt", projectFolder() + "/link-to-file"));
    QVERIFY(QFile::link(QDir::homePath() + "/missing", LauncherFolder::root() + "/Engine/dangling"));
    // Taken before the removal. A delete that followed the links would empty these files' folder,
    // and the comparison afterwards would show it.
    const QMap<QString, QByteArray> outsideFiles = TestFiles::filesBelow(outside);

    AppModel model(m_desktop, closedPort);
    QCOMPARE(model.info(), deluxe);
    // Settings that differ from those the other tests start with, to see that the removal leaves
    // them in place.
    model.setFullscreen(true);
    model.setResolution(ResolutionChoice::r900);
    const QString save = model.savesFolder() + "/save.dat";
    TestFiles::write(save, "progress\n");
    endWithAFailure(model);
    QVERIFY(!model.log().lines().isEmpty());
    // Measured after the run, which adds files of its own, because the alert must name the size at
    // the moment of asking.
    const qint64 size = Paths::folderSize(LauncherFolder::root());
    QVERIFY(size > 0);

    // Created only now, so that the signals of the failed run are not counted and each spy sees
    // just the removal.
    QSignalSpy infoChanged(&model, &AppModel::infoChanged);
    QSignalSpy failureChanged(&model, &AppModel::failureChanged);
    m_desktop.answers.enqueue(0);
    model.removeEverything();
    QCOMPARE(m_desktop.alerts.size(), 1);
    QCOMPARE(m_desktop.alerts[0].message, removeTitle);
    QCOMPARE(m_desktop.alerts[0].informative, removeText(ByteCount::format(size)));
    QCOMPARE(m_desktop.alerts[0].buttons, removeButtons);

    // onDisk() also notices a link left at this path.
    QVERIFY(!onDisk(LauncherFolder::root()));
    QCOMPARE(TestFiles::filesBelow(outside), outsideFiles);
    QCOMPARE(TestFiles::contentOf(save), "progress\n");
    QCOMPARE(model.info(), ProjectInfo::placeholder());
    QCOMPARE(infoChanged.count(), 1);
    QCOMPARE(model.failure(), std::nullopt);
    QCOMPARE(failureChanged.count(), 1);
    QCOMPARE(model.log().lines(), QStringList());
    QCOMPARE(model.state(), AppState::notDownloaded());
    QCOMPARE(model.fullscreen(), true);
    QCOMPARE(model.resolution(), ResolutionChoice(ResolutionChoice::r900));
    // Opens the store anew: the choices must survive there as well, not only in the model's
    // memory.
    QCOMPARE(SettingsStore::open().value("fullscreen").toBool(), true);
    QCOMPARE(SettingsStore::open().value("resolution").toString(), "1600x900");
}

// The launcher folder moved to another disk, a link left in its place: the data there goes, as the alert says.
void TestAppModelMaintenance::removeThroughALinkedLauncherFolderFreesWhatItCounts()
{
    GameServer::installOnDisk("play exit 1\n");
    const QString moved = QDir::homePath() + "/other-disk/Tarvel";
    // Renaming does not create missing parent folders.
    QVERIFY(QDir().mkpath(QFileInfo(moved).path()));
    QVERIFY(QFile::rename(LauncherFolder::root(), moved));
    QVERIFY(QFile::link(moved, LauncherFolder::root()));

    AppModel model(m_desktop, closedPort);
    QCOMPARE(model.state(), AppState::ready());
    // Measured once the model has cached the game's description there.
    const qint64 size = Paths::folderSize(moved);
    QVERIFY(size > 0);
    m_desktop.answers.enqueue(0);
    model.removeEverything();
    QCOMPARE(m_desktop.alerts.size(), 1);
    QCOMPARE(m_desktop.alerts[0].informative, removeText(ByteCount::format(size)));
    // The link itself is gone, while the folder it pointed to stays behind, emptied.
    QVERIFY(!onDisk(LauncherFolder::root()));
    // Hidden and System widen the listing to dot files and broken links, so no leftover goes
    // unseen.
    QCOMPARE(QDir(moved).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void TestAppModelMaintenance::removeDeclinedKeepsEverything_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel") << 1;
    // No button has the index -1. Closing the alert without choosing must count as declining.
    QTest::newRow("alert dismissed") << -1;
}

void TestAppModelMaintenance::removeDeclinedKeepsEverything()
{
    QFETCH(int, answer);
    GameServer::installOnDisk("play exit 1\n");
    AppModel model(m_desktop, closedPort);
    endWithAFailure(model);
    // Taken after the failed run, so it includes a report and log lines that a declined removal
    // has to leave in place.
    const Observed before = Observed::of(model);
    m_desktop.answers.enqueue(answer);
    model.removeEverything();
    QCOMPARE(m_desktop.alerts.size(), 1);
    QCOMPARE(m_desktop.alerts[0].message, removeTitle);
    QVERIFY(Observed::of(model) == before);
    QVERIFY(model.failure());
}

void TestAppModelMaintenance::removeWithNothingDownloadedStillAsks()
{
    // Pins the wording for an empty folder, which the alert text below spells out instead of
    // computing.
    QCOMPARE(ByteCount::format(0), "0 bytes");
    AppModel model(m_desktop, closedPort);
    const QString save = model.savesFolder() + "/save.dat";
    TestFiles::write(save, "progress\n");
    // Gives the log something to lose: it is cleared even though there are no files to delete.
    model.log().append("• An earlier line");
    // Building a model creates no launcher folder, and the check after the removal shows that
    // removing does not bring one about either.
    QVERIFY(!onDisk(LauncherFolder::root()));
    m_desktop.answers.enqueue(0);
    model.removeEverything();
    QCOMPARE(m_desktop.alerts.size(), 1);
    QCOMPARE(m_desktop.alerts[0].message, removeTitle);
    QCOMPARE(m_desktop.alerts[0].informative, removeText("0 bytes"));
    QCOMPARE(m_desktop.alerts[0].buttons, removeButtons);
    QVERIFY(!onDisk(LauncherFolder::root()));
    QCOMPARE(model.state(), AppState::notDownloaded());
    QCOMPARE(model.log().lines(), QStringList());
    QCOMPARE(TestFiles::contentOf(save), "progress\n");
}

void TestAppModelMaintenance::revealInFinder_data()
{
    QTest::addColumn<QString>("onDisk"); // nothing, description, installed
    QTest::addColumn<bool>("revealed");
    QTest::newRow("nothing downloaded") << "nothing" << false;
    QTest::newRow("only the description") << "description" << true;
    QTest::newRow("installed game") << "installed" << true;
}

void TestAppModelMaintenance::revealInFinder()
{
    // This variable hides the onDisk() helper for the rest of the function.
    QFETCH(QString, onDisk);
    QFETCH(bool, revealed);
    // The cached description alone makes the launcher folder exist, which is enough for it to be
    // shown.
    if (onDisk == "description")
        TestFiles::write(infoJson(), ProjectInfo::placeholder().toJson());
    if (onDisk == "installed")
        GameServer::installOnDisk({});
    AppModel model(m_desktop, closedPort);
    model.revealInFinder();
    QCOMPARE(m_desktop.revealed, revealed ? QStringList { LauncherFolder::root() } : QStringList());
    // Either the folder is shown or an alert explains why not, never both.
    QCOMPARE(m_desktop.alerts.size(), revealed ? 0 : 1);
    if (!revealed) {
        QCOMPARE(m_desktop.alerts[0].message, "Nothing downloaded yet");
        QCOMPARE(m_desktop.alerts[0].informative, "Press Play first; the files will then appear here.");
        // An empty list: the alert has nothing to choose, so the test asks for no buttons of its
        // own.
        QCOMPARE(m_desktop.alerts[0].buttons, QStringList());
    }
}

void TestAppModelMaintenance::revealAfterAFirstDownloadThatEndedEarly_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("failed") << false;
    QTest::newRow("cancelled") << true;
}

// A first download that kept nothing leaves no part of the game behind, only the run's log.
void TestAppModelMaintenance::revealAfterAFirstDownloadThatEndedEarly()
{
    QFETCH(bool, cancelled);
    DownloadTimings::setCurrent(QuickTimings::timings());
    GameServer server;
    // At one byte a second the million bytes would take over eleven days, so the download is sure
    // to be still running when it is cancelled. The other row fails at once with status 404.
    if (cancelled)
        server.http().serve(GameServer::gamePath, { .body = QByteArray(1'000'000, 'x'), .bytesPerSecond = 1 });
    else
        server.http().serve(GameServer::gamePath, { .status = 404, .body = "Not Found" });
    AppModel model(m_desktop, server.codeHost());
    model.play();
    if (cancelled) {
        QTRY_VERIFY(model.state().is(AppState::Kind::downloading));
        model.cancel();
    }
    QVERIFY(PlayRun::settles(model));
    // Only the Play's log is kept, and that is worth showing; its own thread may still be writing it.
    QTRY_COMPARE(TestFiles::filesBelow(LauncherFolder::root()).size(), 1);
    // The comparison above returns on a mismatch, so exactly one file is left and kept[0] exists.
    const QStringList kept = TestFiles::filesBelow(LauncherFolder::root()).keys();
    QVERIFY2(kept[0].startsWith("Logs/"), qPrintable(kept[0]));
    model.revealInFinder();
    QCOMPARE(m_desktop.revealed, QStringList { LauncherFolder::root() });
    QVERIFY(m_desktop.alerts.isEmpty());
}

void TestAppModelMaintenance::showSaves_data()
{
    QTest::addColumn<QString>("saves"); // none, folder, file
    QTest::addColumn<bool>("revealed");
    QTest::newRow("no saves") << "none" << false;
    QTest::newRow("saves folder") << "folder" << true;
    // Only the existence of the path matters, not that it is a folder.
    QTest::newRow("a plain file of that name") << "file" << true;
}

void TestAppModelMaintenance::showSaves()
{
    QFETCH(QString, saves);
    QFETCH(bool, revealed);
    GameServer::installOnDisk({});
    AppModel model(m_desktop, closedPort);
    // Writing a file in the saves folder creates the folder, while the next case writes a file at
    // the folder's own path. With "none" neither happens, and init() has removed what earlier
    // tests left.
    if (saves == "folder")
        TestFiles::write(model.savesFolder() + "/save.dat");
    if (saves == "file")
        TestFiles::write(model.savesFolder());
    model.showSaves();
    QCOMPARE(m_desktop.revealed, revealed ? QStringList { model.savesFolder() } : QStringList());
    QCOMPARE(m_desktop.alerts.size(), revealed ? 0 : 1);
    if (!revealed) {
        QCOMPARE(m_desktop.alerts[0].message, "No saves yet");
        QCOMPARE(m_desktop.alerts[0].informative,
                 "Godot creates its save folder the first time the game saves something.");
        QCOMPARE(m_desktop.alerts[0].buttons, QStringList());
    }
}

void TestAppModelMaintenance::quitWhenIdleAsksNothing_data()
{
    QTest::addColumn<QString>("phase");
    QTest::newRow("nothing downloaded") << "nothing";
    QTest::newRow("ready") << "ready";
    QTest::newRow("needs attention after a failed start") << "needs";
}

// With no job to lose, confirmQuit() agrees at once. No answers are queued, and the snapshot shows
// that asking has no side effect in any of the three idle states.
void TestAppModelMaintenance::quitWhenIdleAsksNothing()
{
    QFETCH(QString, phase);
    if (phase != "nothing")
        GameServer::installOnDisk("play exit 1\n");
    AppModel model(m_desktop, closedPort);
    if (phase == "needs") {
        endWithAFailure(model);
        QVERIFY(model.state().is(AppState::Kind::needs));
    }
    const Observed before = Observed::of(model);
    QVERIFY(model.confirmQuit());
    QVERIFY(m_desktop.alerts.isEmpty());
    QVERIFY(Observed::of(model) == before);
}

// The wording depends on whether a game or a download is running, and so does the end: a stopped
// game leaves the model ready, while a cancelled first download of the engine leaves it not
// downloaded.
void TestAppModelMaintenance::quitWhileBusyAsksThenCancels_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("endLine");
    QTest::addColumn<AppState>("endState");
    QTest::newRow("game running") << "starting"
                                  << "The game is still running"
                                  << "Quitting will close the game too."
                                  << "• Game stopped" << AppState::ready();
    QTest::newRow("download running") << "downloading"
                                      << "A download is still running"
                                      << "Quitting will cancel it."
                                      << "• Cancelled" << AppState::notDownloaded();
}

void TestAppModelMaintenance::quitWhileBusyAsksThenCancels()
{
    QFETCH(QString, phase);
    QFETCH(QString, message);
    QFETCH(QString, informative);
    QFETCH(QString, endLine);
    QFETCH(AppState, endState);
    BusyModel busy(m_desktop, phase);
    AppModel& model = *busy.model;
    busy.reach(phase);
    if (QTest::currentTestFailed())
        return;

    const Observed before = Observed::of(model);
    // The first question is answered with "Keep open", the second with "Quit".
    m_desktop.answers << 1 << 0;
    QVERIFY(!model.confirmQuit());
    QVERIFY(Observed::of(model) == before);
    // Lets events run for a moment, so that a cancellation begun in spite of the answer would
    // show. Only the state is compared afterwards, as the job may move on by itself; 200 ms is
    // also too short for the game to count as open.
    QTest::qWait(200);
    QCOMPARE(model.state(), before.state);
    QVERIFY(model.busy());

    // Agreeing to quit also starts the cancelling, which finishes later, so the end of the job is
    // awaited below.
    QVERIFY(model.confirmQuit());
    QCOMPARE(m_desktop.alerts.size(), 2);
    // Having declined once does not change the question: both alerts read the same.
    for (const Desktop::Alert& alert : m_desktop.alerts) {
        QCOMPARE(alert.message, message);
        QCOMPARE(alert.informative, informative);
        QCOMPARE(alert.buttons, quitButtons);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
    QCOMPARE(model.log().lines().last(), endLine);
    QCOMPARE(model.state(), endState);
    QCOMPARE(model.failure(), std::nullopt);
}

TARVEL_TEST_MAIN(TestAppModelMaintenance)
#include "tst_AppModelMaintenance.moc"
