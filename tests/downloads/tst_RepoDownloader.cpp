/*
 * Runs RepoDownloader against a local HTTP server and compares the files on disk before and after.
 * One half of the tests installs the game archive into the Game folder of the launcher's folder,
 * the other fetches add-ons into a project inside it. The helpers wait for the asynchronous job to
 * settle and turn its outcome into an error text, where an empty one means success. The server,
 * the downloader and the cancel source are made anew before each test or row. After each one,
 * cleanup() checks that no download folder is left, however the job ended.
 */
#include "Archives.h"
#include "HttpTestServer.h"
#include "QuickTimings.h"
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/CancelToken.h"
#include "base/LauncherFolder.h"
#include "downloads/RepoDownloader.h"
#include "project/ProjectInspector.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using Framing = HttpTestServer::Framing;
using Route = HttpTestServer::Route;

namespace {

// The server answers by path, so this must be the path the downloader builds for the game on its
// code host.
const QString gamePath = "/quillon/godot-tarvel/archive/refs/heads/main.zip";
const Archives::Files gameFiles {
    { "project.godot", "config_version=5\n[application]\nconfig/name=\"Tarvel\"\n" },
    { "README.md", "A strategy game.\n" },
    { "scenes/main.tscn", QByteArray(200'000, 's') },
};

QString game()
{
    return LauncherFolder::root() + "/Game";
}

QByteArray zipOf(const std::function<void(const QString&)>& write)
{
    // The folder is deleted with its archive on return, so the bytes are read while it still
    // exists.
    QTemporaryDir folder;
    const QString zip = folder.filePath("archive.zip");
    write(zip);
    return TestFiles::contentOf(zip);
}

QByteArray gameArchive(const Archives::Files& files = gameFiles)
{
    // The installed files are expected below godot-tarvel-main, the folder the tests prefix to
    // these names.
    return zipOf([&](const QString& zip) { Archives::gameArchive(zip, "godot-tarvel", files); });
}

QByteArray addonArchive(const QString& top, const Archives::Files& files)
{
    return zipOf([&](const QString& zip) { Archives::zipInFolder(zip, top, files); });
}

Archives::Files prefixed(const QString& prefix, const Archives::Files& files)
{
    Archives::Files result;
    // Gives archive contents the keys that filesBelow() reports after unpacking: "README.md"
    // becomes "godot-tarvel-main/README.md".
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        result.insert(prefix + file.key(), file.value());
    return result;
}

} // namespace

class TestRepoDownloader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void installsTheGameInPlaceOfTheOldOne();
    void linkedGameIsReplacedNotFollowed();
    void failedGameDownloadLosesNothing_data();
    void failedGameDownloadLosesNothing();
    void gameWithoutProjectIsRefusedAfterReplacingTheGame();
    void cancelEndsTheGameDownloadAtOnce();

    void projectWithoutAddonsFetchesNothing();
    void fetchesMissingAddonsAndSkipsPresentOnes();
    void cancelAsAnAddonBeginsFetchesNothingMore();
    void addonFailuresKeepWhatIsInPlace_data();
    void addonFailuresKeepWhatIsInPlace();

private:
    QString installGame();
    ProjectInfo withSubmodules(const QList<Submodule>& submodules) const;
    QString fetchSubmodules(const ProjectInfo& info);

    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<RepoDownloader> m_repo;
    // The running job's cancel; a fresh one for each test.
    std::unique_ptr<CancelSource> m_cancel;
    QStringList m_log;
    // Stays -1 until a progress call comes, so no progress at all can be told from zero bytes
    // received.
    qint64 m_lastReceived = -1;
};

void TestRepoDownloader::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<HttpTestServer>();
    // The downloader is given the test server's address as its code host, so the server has to
    // exist first. Add-on addresses on that same host are then accepted like those of the real
    // one.
    m_repo = std::make_unique<RepoDownloader>(CodeHost { "http", m_server->host() });
    m_cancel = std::make_unique<CancelSource>();
    m_log.clear();
    m_lastReceived = -1;
}

void TestRepoDownloader::cleanup()
{
    // Holds after success, failure and cancel alike, because Qt Test calls this after each test
    // and each row.
    QCOMPARE(TestFiles::downloadFolders(), QStringList());
    // The downloader goes first, so it doesn't outlive the server it talks to.
    m_repo.reset();
    m_server.reset();
}

QString TestRepoDownloader::installGame()
{
    const auto outcome = Settle::wait(
        m_repo->installGame([this](qint64 received, qint64, double) { m_lastReceived = received; }, m_cancel->token()));
    // A success that reports the wrong project folder is turned into an error text, so callers
    // that expect an empty string fail with the folder in the message.
    if (outcome.value && *outcome.value != game() + "/godot-tarvel-main")
        return "unexpected project folder " + *outcome.value;
    return outcome.error;
}

ProjectInfo TestRepoDownloader::withSubmodules(const QList<Submodule>& submodules) const
{
    // Filled by hand rather than by inspecting a project, and nothing is created on disk: tests
    // that need the folder make it themselves.
    ProjectInfo info;
    info.repoRoot = game() + "/godot-tarvel-main";
    info.submodules = submodules;
    return info;
}

QString TestRepoDownloader::fetchSubmodules(const ProjectInfo& info)
{
    return Settle::wait(m_repo->fetchSubmodules(
        info, [this](qint64 received, qint64, double) { m_lastReceived = received; },
        [this](const QString& line) { m_log.append(line); }, m_cancel->token()));
}

void TestRepoDownloader::installsTheGameInPlaceOfTheOldOne()
{
    // The old files lie in a folder with another name, so unpacking over the old game, instead of
    // replacing it, would leave stale.txt behind and fail the comparison below.
    TestFiles::write(game() + "/old-download/stale.txt", "stale");
    TestFiles::write(LauncherFolder::root() + "/info.json", "{}");
    const QByteArray archive = gameArchive();
    m_server->serve(gamePath, { .body = archive });

    QCOMPARE(installGame(), QString());
    QCOMPARE(TestFiles::filesBelow(game()), prefixed("godot-tarvel-main/", gameFiles));
    QCOMPARE(TestFiles::contentOf(LauncherFolder::root() + "/info.json"), "{}");
    // The last progress call must have counted the whole archive.
    QCOMPARE(m_lastReceived, archive.size());
    // Nothing of the staging is left beside the game.
    QCOMPARE(QDir(LauncherFolder::root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList { "Game", "info.json", "Manifests" }));
}

// "Game" as a link to a project elsewhere: the link goes, and what it pointed to stays as it was.
void TestRepoDownloader::linkedGameIsReplacedNotFollowed()
{
    QTemporaryDir outside;
    TestFiles::write(outside.filePath("elsewhere/project.godot"), "config_version=5\n");
    // The link needs its parent folder to exist.
    QVERIFY(QDir().mkpath(LauncherFolder::root()));
    QVERIFY(QFile::link(outside.path(), game()));
    m_server->serve(gamePath, { .body = gameArchive() });

    QCOMPARE(installGame(), QString());
    QVERIFY(!QFileInfo(game()).isSymLink());
    QCOMPARE(TestFiles::filesBelow(game()), prefixed("godot-tarvel-main/", gameFiles));
    // The whole map is compared, so this catches files deleted through the link as well as files
    // unpacked through it.
    QCOMPARE(TestFiles::filesBelow(outside.path()),
             (QMap<QString, QByteArray> { { "elsewhere/project.godot", "config_version=5\n" } }));
}

void TestRepoDownloader::failedGameDownloadLosesNothing_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("error");
    const QByteArray archive = gameArchive();
    // Each cut row closes the connection after this many bytes of the body.
    const qint64 half = archive.size() / 2;
    const QString cut = "PlatformError: Connection closed";
    QTest::newRow("404") << Route { .status = 404, .body = "Not Found" }
                         << "SetupError: The server answered with status 404 for 127.0.0.1.";
    QTest::newRow("500") << Route { .status = 500, .body = "oops" }
                         << "SetupError: The server answered with status 500 for 127.0.0.1.";
    // Here the announced length shows the cut, and in the next row the missing last chunk does.
    QTest::newRow("cut with a length") << Route { .body = archive, .closeAfter = half } << cut;
    QTest::newRow("cut chunked") << Route { .body = archive, .framing = Framing::Chunked, .closeAfter = half } << cut;
    // Without a length, only the zip's own end tells a cut from the end of the body.
    QTest::newRow("cut without length or chunks")
        << Route { .body = archive, .framing = Framing::UntilClose, .closeAfter = half } << cut;
    // The transfer itself succeeds; the body is refused because it is not a whole zip, before the
    // old game is touched.
    QTest::newRow("a web page instead of a zip")
        << Route { .body = "<html>Rate limited</html>\n" }
        << "SetupError: The download is incomplete or damaged, so it was not unpacked. Please try again.";
}

void TestRepoDownloader::failedGameDownloadLosesNothing()
{
    QFETCH(Route, route);
    QFETCH(QString, error);
    TestFiles::write(game() + "/godot-tarvel-main/project.godot", "config_version=5\n");
    const auto before = TestFiles::filesBelow(game());
    m_server->serve(gamePath, route);

    const QString outcome = installGame();
    // The rows give the beginning of the error, as more text may follow it.
    QVERIFY2(outcome.startsWith(error), qPrintable(outcome));
    QCOMPARE(TestFiles::filesBelow(game()), before);
    // Checked here as well as in cleanup(), which sees no more than the state after the second
    // install.
    QCOMPARE(TestFiles::downloadFolders(), QStringList());

    // The same downloader must work again after a failure, now that the path serves a good
    // archive.
    m_server->serve(gamePath, { .body = gameArchive() });
    QCOMPARE(installGame(), QString());
    QCOMPARE(TestFiles::filesBelow(game()), prefixed("godot-tarvel-main/", gameFiles));
}

void TestRepoDownloader::gameWithoutProjectIsRefusedAfterReplacingTheGame()
{
    TestFiles::write(game() + "/godot-tarvel-main/project.godot", "config_version=5\n");
    // This zip is whole, so unlike a damaged one it gets past the check made before unpacking.
    m_server->serve(gamePath, { .body = gameArchive({ { "README.md", "No project here.\n" } }) });

    QCOMPARE(installGame(), "SetupError: The downloaded game has no project.godot file, so it can't be started.");
    // The new README.md is there and the old project.godot is gone: the project file is looked for
    // after the swap, and the old game is not brought back.
    QCOMPARE(TestFiles::filesBelow(game()),
             (QMap<QString, QByteArray> { { "godot-tarvel-main/README.md", "No project here.\n" } }));
}

void TestRepoDownloader::cancelEndsTheGameDownloadAtOnce()
{
    TestFiles::write(game() + "/godot-tarvel-main/project.godot", "config_version=5\n");
    // At this rate the body takes about 10 seconds, so the download is still running when the
    // cancel comes after 300 ms.
    m_server->serve(gamePath, { .body = QByteArray(1'000'000, 'x'), .bytesPerSecond = 100'000 });
    // Set before installGame(), which doesn't return until the job settles; the timer fires while
    // it waits.
    QTimer::singleShot(300, m_repo.get(), [this] { m_cancel->cancel(); });
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(installGame(), "Cancelled");
    // Leaves one second after the cancel, far below the 10 seconds of the full transfer.
    QVERIFY2(clock.elapsed() < 1300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(TestFiles::filesBelow(game()).keys(), QStringList { "godot-tarvel-main/project.godot" });
}

void TestRepoDownloader::projectWithoutAddonsFetchesNothing()
{
    // No route is served, so the empty error and log show that the job ended without starting a
    // fetch.
    QCOMPARE(fetchSubmodules(withSubmodules({})), QString());
    QCOMPARE(m_log, QStringList());
}

// A cancel that comes while no transfer runs, right before one begins, still ends the job there.
void TestRepoDownloader::cancelAsAnAddonBeginsFetchesNothingMore()
{
    QVERIFY(QDir().mkpath(withSubmodules({}).repoRoot));
    m_server->serve("/owner/dialogue/archive/HEAD.zip",
                    { .body = addonArchive("dialogue-main", { { "plugin.cfg", "dialogue" } }) });
    const QString host = "http://" + m_server->host();
    const ProjectInfo info = withSubmodules({
        { "addons/dialogue", host + "/owner/dialogue.git" },
        { "addons/other", host + "/owner/dialogue" },
    });
    // Calls the downloader directly, because this test needs a log callback of its own.
    const QString error = Settle::wait(m_repo->fetchSubmodules(
        info, [](qint64, qint64, double) {},
        [this](const QString& line) {
            m_log.append(line);
            // The log line comes just before the transfer, so cancelling inside the callback falls
            // into the gap where there is no transfer to abort.
            m_cancel->cancel();
        },
        m_cancel->token()));
    QCOMPARE(error, "Cancelled");
    // The second add-on has no line: the job ended and didn't go on to the next one.
    QCOMPARE(m_log, QStringList { "Fetching add-on addons/dialogue" });
    QCOMPARE(m_server->requestCount("/owner/dialogue/archive/HEAD.zip"), 0);
    QVERIFY(!QFileInfo::exists(info.repoRoot + "/addons/dialogue"));
}

void TestRepoDownloader::fetchesMissingAddonsAndSkipsPresentOnes()
{
    const QString root = withSubmodules({}).repoRoot;
    // One file in the folder is enough for the add-on to count as present.
    TestFiles::write(root + "/addons/present/plugin.cfg", "kept");
    // An empty folder counts as missing. Git leaves such folders where submodules were not
    // fetched.
    QDir().mkpath(root + "/addons/empty");
    m_server->serve("/owner/dialogue/archive/HEAD.zip",
                    { .body = addonArchive("dialogue-main", { { "plugin.cfg", "dialogue" } }) });
    // The top folder's name differs from the "-main" form on purpose. It is dropped whatever it is
    // called, so sub/file.gd lands directly in addons/empty.
    m_server->serve("/owner/empty/archive/HEAD.zip",
                    { .body = addonArchive("empty-0123abc", { { "sub/file.gd", "code" } }) });
    const QString host = "http://" + m_server->host();
    // Addresses with and without ".git" lead to the same archive path, and the log follows the
    // order of this list.
    const ProjectInfo info = withSubmodules({
        { "addons/present", host + "/owner/present.git" },
        { "addons/dialogue", host + "/owner/dialogue.git" },
        { "addons/empty", host + "/owner/empty" },
        { "deeper/not/yet/there", host + "/owner/dialogue" },
    });

    QCOMPARE(fetchSubmodules(info), QString());
    QCOMPARE(m_log,
             (QStringList { "Fetching add-on addons/dialogue", "Fetching add-on addons/empty",
                            "Fetching add-on deeper/not/yet/there" }));
    // The present add-on is skipped before any request, not fetched and then thrown away.
    QCOMPARE(m_server->requestCount("/owner/present/archive/HEAD.zip"), 0);
    QCOMPARE(TestFiles::contentOf(root + "/addons/present/plugin.cfg"), "kept");
    QCOMPARE(TestFiles::filesBelow(root + "/addons/dialogue"),
             (QMap<QString, QByteArray> { { "plugin.cfg", "dialogue" } }));
    QCOMPARE(TestFiles::filesBelow(root + "/addons/empty"), (QMap<QString, QByteArray> { { "sub/file.gd", "code" } }));
    // The missing parent folders were created on the way.
    QCOMPARE(TestFiles::contentOf(root + "/deeper/not/yet/there/plugin.cfg"), "dialogue");
    QVERIFY(m_lastReceived > 0);
    // Hidden entries are listed too, so staging left beside the add-ons would show.
    QCOMPARE(QDir(root + "/addons").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList { "dialogue", "empty", "present" }));
}

void TestRepoDownloader::addonFailuresKeepWhatIsInPlace_data()
{
    QTest::addColumn<Submodule>("failing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("log"); // after the first add-on's line
    const QString local = "http://127.0.0.1:1";
    // The row's log is empty because the address is refused before the add-on's "Fetching" line;
    // the path rows below expect the same.
    QTest::newRow("another host") << Submodule { "addons/other", "https://gitlab.com/owner/other.git" }
                                  << "SetupError: The game needs the add-on \"addons/other\" from "
                                     "https://gitlab.com/owner/other.git, which this app can only fetch from GitHub."
                                  << QStringList();
    // Three steps up from Game/godot-tarvel-main pass the Game folder and the launcher's folder,
    // so "victim" would lie beside the latter.
    QTest::newRow("path outside the game")
        << Submodule { "../../../victim", "HOST/owner/good.git" }
        << "SetupError: The add-on path \"../../../victim\" points outside the game's folder, so it was not fetched."
        << QStringList();
    // As text this path stays inside the project. The test makes "escape" a link to a folder
    // outside, so the path has to be checked with its links resolved.
    QTest::newRow("path through a link to outside")
        << Submodule { "escape/addon", "HOST/owner/good.git" }
        << "SetupError: The add-on path \"escape/addon\" points outside the game's folder, so it was not fetched."
        << QStringList();
    QTest::newRow("absolute path")
        << Submodule { "/tmp/victim", "HOST/owner/good.git" }
        << "SetupError: The add-on path \"/tmp/victim\" points outside the game's folder, so it was not fetched."
        << QStringList();
    // The path is fine and the failure comes from the server, so the "Fetching" line is already in
    // the log.
    QTest::newRow("archive missing") << Submodule { "addons/missing", "HOST/owner/missing.git" }
                                     << "SetupError: The server answered with status 404 for 127.0.0.1."
                                     << QStringList { "Fetching add-on addons/missing" };
    QTest::newRow("archive empty") << Submodule { "addons/hollow", "HOST/owner/hollow" }
                                   << "SetupError: The add-on addons/hollow was empty."
                                   << QStringList { "Fetching add-on addons/hollow" };
    // The folder behind the link holds a file, so following the link would make the add-on look
    // filled. It has to count as empty instead.
    QTest::newRow("archive of one link to a folder outside")
        << Submodule { "addons/linked", "HOST/owner/linked" } << "SetupError: The add-on addons/linked was empty."
        << QStringList { "Fetching add-on addons/linked" };
}

void TestRepoDownloader::addonFailuresKeepWhatIsInPlace()
{
    QFETCH(Submodule, failing);
    QFETCH(QString, error);
    QFETCH(QStringList, log);
    QTemporaryDir sandbox;
    TestFiles::write(sandbox.filePath("victim/precious.txt"), "precious");
    const QString host = "http://" + m_server->host();
    // The server's address is known once init() has run, which is after the data function, so it
    // is filled in here.
    failing.url.replace("HOST", host);
    // Moves the absolute path into this test's own folder, and the expected error with it. The
    // other rows don't contain this text and stay as they are.
    failing.path.replace("/tmp/victim", sandbox.filePath("victim"));
    error.replace("/tmp/victim", sandbox.filePath("victim"));
    m_server->serve("/owner/good/archive/HEAD.zip", { .body = addonArchive("good-main", { { "a.gd", "good" } }) });
    m_server->serve("/owner/hollow/archive/HEAD.zip",
                    { .body = zipOf([](const QString& zip) { Archives::emptyArchive(zip); }) });
    m_server->serve("/owner/linked/archive/HEAD.zip",
                    { .body = zipOf([&sandbox](const QString& zip) {
                          QTemporaryDir staged;
                          // The archive's one top entry is this link itself, which points at the
                          // folder with precious.txt.
                          QVERIFY(QFile::link(sandbox.filePath("victim"), staged.filePath("linked-main")));
                          Archives::zipAsTopEntry(zip, staged.filePath("linked-main"));
                      }) });
    // The good add-on comes first, so each row also shows that a later failure leaves an add-on
    // already fetched in place.
    const ProjectInfo info = withSubmodules({ { "addons/good", host + "/owner/good" }, failing });
    QDir().mkpath(info.repoRoot);
    // Present in all rows, though the "escape/addon" row is the one that goes through it.
    QVERIFY(QFile::link(sandbox.filePath("victim"), info.repoRoot + "/escape"));

    QCOMPARE(fetchSubmodules(info), error);
    QCOMPARE(m_log, QStringList { "Fetching add-on addons/good" } + log);
    QCOMPARE(TestFiles::contentOf(info.repoRoot + "/addons/good/a.gd"), "good");
    // Nothing may be written or deleted outside, whether through a path or through a link.
    QCOMPARE(TestFiles::contentOf(sandbox.filePath("victim/precious.txt")), "precious");
    // The link from the archive must not have been put in the add-on's place.
    QVERIFY(!QFileInfo(info.repoRoot + '/' + failing.path).isSymLink());
}

TARVEL_TEST_MAIN(TestRepoDownloader)
#include "tst_RepoDownloader.moc"
