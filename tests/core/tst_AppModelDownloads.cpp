// Play against a server whose transfers break, stall or change: resumed downloads, automatic retries, and a launcher
// killed while downloading.

#include "GameServer.h"
#include "PlayRun.h"
#include "QuickTimings.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "base/ByteCount.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "downloads/DownloadTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using Route = HttpTestServer::Route;
using namespace std::chrono_literals;

namespace {

// Set for the copy of this program that plays as the launcher the kill test kills; its value is the code host.
const char* const playHostVariable = "TARVEL_TEST_PLAY_HOST";
const QByteArray stayingGame = "play stay\n";
// The inner quotes belong to the value, since an HTTP entity tag is a quoted string.
const QByteArray etag = "\"v1\"";
// The engine is cut at 12 of 20 million bytes, so both the part that is kept and the rest that is
// asked for later are large enough to tell apart.
constexpr qint64 engineSize = 20'000'000;
constexpr qint64 cut = 12'000'000;

// An answer that supports resuming: it carries a validator and honours ranges. With closeAfter
// left at -1 the whole body is sent; otherwise the connection closes after that many bytes.
Route resumable(const QByteArray& body, qint64 closeAfter = -1, const QByteArray& validator = etag)
{
    return { .body = body, .closeAfter = closeAfter, .etag = validator, .ranges = true };
}

// The notice as the log writes it. The detail line shows the same text without the leading bullet
// and space.
QString notice(const QString& reason, int attempt)
{
    return "• " + QuickTimings::notice(reason, attempt);
}

// An open-ended range. Offsets count from 0, so the number of bytes already kept is also the first
// byte still wanted: 12 kept bytes give "bytes=12-".
QByteArray rangeStartingAt(qint64 offset)
{
    return "bytes=" + QByteArray::number(offset) + "-";
}

QString installedProgram()
{
    return TestFiles::engineProgram(EngineSpec(GameServer::release));
}

// Hidden files are listed too, so a leftover cannot escape the check by its name. A folder that
// does not exist gives an empty list, the same as one with nothing left in it.
QStringList partialDownloads()
{
    return QDir(DownloadTarget::folder()).entryList(QDir::Files | QDir::Hidden);
}

// Adds up the .part files alone, because the folder also holds other files for an unfinished
// download. The sum is the size of one download only while no second one is unfinished.
qint64 partialBytes()
{
    qint64 bytes = 0;
    for (const QFileInfo& partial : QDir(DownloadTarget::folder()).entryInfoList({ "*.part" }, QDir::Files))
        bytes += partial.size();
    return bytes;
}

// The bytes kept at each retry notice, which the retry then asks the rest after. Qt drops what it still held of a
// body when its connection closes, so that is now and then a little less than the server sent.
class KeptAtRetries : public QObject
{
public:
    // Measures inside the log's signal, while the notice is still the last line, so the size is
    // taken before the retry adds to the file. The model must outlive this object, which refers to
    // it.
    explicit KeptAtRetries(AppModel& model)
    {
        connect(&model.log(), &LogStore::linesChanged, this, [this, &model] {
            if (!model.log().lines().isEmpty() && model.log().lines().last().contains("trying again"))
                bytes.append(partialBytes());
        });
    }

    // With no notice seen, value(-1) gives 0 instead of reading outside the list, so the result is
    // "bytes=0-" and the comparison fails in the ordinary way.
    QByteArray rangeAfterLast() const { return rangeStartingAt(bytes.value(bytes.size() - 1)); }

    // One entry for each notice, in the order they came; the first is what the first attempt left.
    QList<qint64> bytes;
};

// A version of the game, with enough incompressible bytes that a cut lands inside one of its files.
struct GameVersion
{
    // What the installed folder must hold once the archive below has been unpacked.
    Archives::Files files;
    QByteArray archive;
};

// Builds the same files each time it is given the same readme, because the length of the readme
// seeds the noise. A test can therefore build the expected version again instead of passing it
// along. Readmes of different lengths also give different noise.
GameVersion gameVersion(const QByteArray& readme)
{
    QByteArray noise(400'000, Qt::Uninitialized);
    // Fills 100,000 whole 32-bit words, which is exactly the 400,000 bytes, so none stays
    // uninitialized. The size must remain a multiple of four for that.
    QRandomGenerator(readme.size()).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const Archives::Files files
        = GameServer::game(stayingGame, { { "README.md", readme }, { "assets/noise.bin", noise } });
    // The folder is deleted on return, so the archive is read into memory before that.
    QTemporaryDir folder;
    Archives::gameArchive(folder.filePath("main.zip"), "godot-tarvel", files);
    return { files, TestFiles::contentOf(folder.filePath("main.zip")) };
}

// The installed files by their path below the game's folder. Those whose names start with
// "standin-" are left out, since they do not come from the served archive and would spoil the
// comparison with it.
Archives::Files installedGame()
{
    Archives::Files files;
    const Archives::Files below = TestFiles::filesBelow(LauncherFolder::root() + "/Game/godot-tarvel-main");
    for (auto file = below.cbegin(); file != below.cend(); ++file)
        if (!file.key().startsWith("standin-"))
            files.insert(file.key(), file.value());
    return files;
}

// The launcher that the kill test kills: it plays against the host until it is killed.
int playUntilKilled(const QString& host)
{
    RecordingDesktop desktop;
    AppModel model(desktop, CodeHost { "http", host });
    model.play();
    // The download runs in this event loop. Nothing here quits it, so the process ends only from
    // outside.
    return QCoreApplication::exec();
}

} // namespace

// Each test sets the answers for one path, plays through a real AppModel, and then compares the
// log, the ranges asked for, the bytes served and the files left on disk. QtTest runs init and
// cleanup around each test and each data row.
class TestAppModelDownloads : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void engineCutPartWayIsResumed();
    void killedLauncherResumesOnTheNextPlay();
    void neverAMixOfTwoVersions_data();
    void neverAMixOfTwoVersions();
    void connectionDroppedThreeTimesStillPlays();
    void connectionDroppedFourTimesKeepsWhatCame();
    void stalledTransferIsEndedAndResumed();
    void stallShowsWaitingAndTheNoticeStaysUntilNewBytes();
    void cancelDuringTheWaitEndsAtOnce();

private:
    // Made anew for each test, so request and byte counts start from nothing.
    std::unique_ptr<GameServer> m_server;
    RecordingDesktop m_desktop;
};

// Gives every test short timings, an empty launcher folder and a server with a plain game and
// engine. Tests replace the answers or timings they care about afterwards, and the next init puts
// the timings back.
void TestAppModelDownloads::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<GameServer>();
    m_server->serveGame(GameServer::game(stayingGame));
    m_server->serveEngine();
}

void TestAppModelDownloads::cleanup()
{
    m_server.reset();
}

// The first request is cut and the second is answered in full, so exactly one retry is expected,
// with its range starting where the file on disk ended.
void TestAppModelDownloads::engineCutPartWayIsResumed()
{
    const QByteArray archive = GameServer::engineArchive(engineSize);
    m_server->listEngine(archive);
    m_server->http().serveInTurn(GameServer::engineArchivePath(), { resumable(archive, cut), resumable(archive) });
    AppModel model(m_desktop, m_server->codeHost());
    QStringList details;
    connect(&model, &AppModel::detailChanged, this, [&] { details.append(model.detail()); });
    const KeptAtRetries kept(model);

    QVERIFY(PlayRun::untilTheGameStarts(model));
    QCOMPARE(kept.bytes.size(), 1);
    // The kept size may fall short of the cut by what had not been written when the connection
    // closed, so any amount above 6,000,000 and up to 12,000,000 is accepted.
    QVERIFY(kept.bytes[0] > cut / 2 && kept.bytes[0] <= cut);
    // The retry goes by what is on disk, not by what was sent. If 11,900,000 of the 12,000,000
    // bytes were kept, the missing 100,000 are served twice, and the total below is the archive's
    // size plus 100,000.
    QCOMPARE(m_server->http().lastRequestHeader(GameServer::engineArchivePath(), "range"), kept.rangeAfterLast());
    // The retry was sent only the rest.
    QCOMPARE(m_server->http().bytesServed(GameServer::engineArchivePath()), cut + archive.size() - kept.bytes[0]);
    QCOMPARE(TestFiles::contentOf(installedProgram()), TestFiles::contentOf(TARVEL_STANDIN));
    QVERIFY(PlayRun::launcherLines(model).contains(notice("Connection lost", 1)));
    // mid(2) removes the bullet and the space after it, which only the log line has.
    QVERIFY(details.contains(notice("Connection lost", 1).mid(2)));
    QCOMPARE(partialDownloads(), QStringList());
}

// Runs a second copy of this program as the launcher, kills it during the engine download, and
// then plays in this process on the files it left behind.
void TestAppModelDownloads::killedLauncherResumesOnTheNextPlay()
{
    const QString path = GameServer::engineArchivePath();
    const QByteArray archive = GameServer::engineArchive(engineSize);
    m_server->listEngine(archive);
    Route slowly = resumable(archive);
    // At this rate the 12,000,000 bytes waited for take about two seconds and the remaining
    // 8,000,000 more than one, which leaves time to kill the launcher while it is still
    // downloading.
    slowly.bytesPerSecond = 6'000'000;
    m_server->http().serve(path, slowly);

    QProcess launcher;
    // The copy inherits this process's environment and gets the host on top. Both must use the
    // same launcher folder, or the later Play would find nothing to resume.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(playHostVariable, m_server->codeHost().host);
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QCoreApplication::applicationFilePath());
    QVERIFY(launcher.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return m_server->http().bytesServed(path) >= cut; }, 30000),
             "the launcher did not get that far into the engine download");
    ::kill(static_cast<pid_t>(launcher.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the launcher ran no destructors and saved nothing on its way
    // out. Only what it had already handed to the system is on disk.
    QVERIFY(launcher.waitForFinished());
    // The server notices the closed connection and stops sending.
    QTest::qWait(200);
    // Taken after the sending has stopped, so that whatever is served from here on belongs to the
    // second Play.
    const qint64 servedBeforeTheKill = m_server->http().bytesServed(path);
    QCOMPARE(partialDownloads().size(), 2);

    m_server->http().serve(path, resumable(archive));
    AppModel model(m_desktop, m_server->codeHost());
    QVERIFY(PlayRun::untilTheGameStarts(model));
    const QByteArray range = m_server->http().lastRequestHeader(path, "range");
    QVERIFY2(range.startsWith("bytes=") && range.endsWith('-'), range.constData());
    // Cuts "bytes=11800000-" down to 11800000. Text that is no number becomes 0, which the next
    // check refuses.
    const qint64 kept = range.mid(6).chopped(1).toLongLong();
    // The kept size can be below what was served, because bytes on their way to the launcher died
    // with it, but it can never be above.
    QVERIFY2(kept > 0 && kept <= servedBeforeTheKill, range.constData());
    QCOMPARE(m_server->http().bytesServed(path) - servedBeforeTheKill, archive.size() - kept);
    QCOMPARE(TestFiles::contentOf(installedProgram()), TestFiles::contentOf(TARVEL_STANDIN));
    QCOMPARE(partialDownloads(), QStringList());
}

// Each row cuts the first version halfway and varies how the server answers the attempt to resume.
// newVersion says which version must be installed in the end.
void TestAppModelDownloads::neverAMixOfTwoVersions_data()
{
    QTest::addColumn<QList<Route>>("answers");
    QTest::addColumn<bool>("newVersion");
    const GameVersion first = gameVersion("# Tarvel\nThe first version.\n");
    const GameVersion second = gameVersion("# Tarvel\nThe second version, whose bytes differ from the cut on.\n");
    const qint64 half = first.archive.size() / 2;
    Route ignoresIfRange = resumable(second.archive, -1, "\"v2\"");
    // This server sends the requested range of the new file even though the If-Range validator
    // names the old one.
    ignoresIfRange.checksIfRange = false;
    // The second answer is the whole body from the start, so appending it to the kept half would
    // give a broken archive.
    QTest::newRow("the server ignores the range")
        << QList<Route> { resumable(first.archive, half), { .body = first.archive } } << false;
    QTest::newRow("the file changed") << QList<Route> { resumable(first.archive, half),
                                                        resumable(second.archive, -1, "\"v2\"") }
                                      << true;
    // The second answer continues the old half with bytes of the new file, and only its different
    // entity tag shows that. The two cannot be joined, so a third answer has to bring the new
    // version whole.
    QTest::newRow("the file changed and the server ignores If-Range")
        << QList<Route> { resumable(first.archive, half), ignoresIfRange, resumable(second.archive, -1, "\"v2\"") }
        << true;
}

void TestAppModelDownloads::neverAMixOfTwoVersions()
{
    QFETCH(QList<Route>, answers);
    QFETCH(bool, newVersion);
    m_server->http().serveInTurn(GameServer::gamePath, answers);
    AppModel model(m_desktop, m_server->codeHost());

    QVERIFY(PlayRun::untilTheGameStarts(model));
    // The readme texts must match those of the data function to the letter, as they decide the
    // expected files and the noise.
    const GameVersion expected
        = gameVersion(newVersion ? "# Tarvel\nThe second version, whose bytes differ from the cut on.\n"
                                 : "# Tarvel\nThe first version.\n");
    QCOMPARE(installedGame(), expected.files);
}

// Three cut answers use up the three retries and the fourth request succeeds, so this is the
// largest number of drops that a single Play survives.
void TestAppModelDownloads::connectionDroppedThreeTimesStillPlays()
{
    const GameVersion game = gameVersion("# Tarvel\n");
    const qint64 piece = game.archive.size() / 8;
    m_server->http().serveInTurn(GameServer::gamePath,
                                 { resumable(game.archive, piece), resumable(game.archive, piece),
                                   resumable(game.archive, piece), resumable(game.archive) });
    AppModel model(m_desktop, m_server->codeHost());

    QVERIFY(PlayRun::untilTheGameStarts(model));
    QCOMPARE(m_server->http().requestCount(GameServer::gamePath), 4);
    const QStringList lines = PlayRun::launcherLines(model);
    QCOMPARE(
        lines.filter("trying again"),
        (QStringList { notice("Connection lost", 1), notice("Connection lost", 2), notice("Connection lost", 3) }));
    // A drop that a retry made good is not reported as a problem.
    QCOMPARE(lines.filter("Problem"), QStringList());
    QCOMPARE(installedGame(), game.files);
}

// Every answer is cut here, so the first attempt and its three retries all fail and Play gives up
// after four requests, keeping the bytes for the next Play.
void TestAppModelDownloads::connectionDroppedFourTimesKeepsWhatCame()
{
    const GameVersion game = gameVersion("# Tarvel\n");
    const qint64 piece = game.archive.size() / 8;
    m_server->http().serve(GameServer::gamePath, resumable(game.archive, piece));
    AppModel model(m_desktop, m_server->codeHost());

    model.play();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(model.state().kind, AppState::Kind::needs);
    QVERIFY2(model.state().text.startsWith("Connection closed"), qPrintable(model.state().text));
    QCOMPARE(PlayRun::launcherLines(model).last(), "• Problem: " + model.state().text);
    QCOMPARE(m_server->http().requestCount(GameServer::gamePath), 4);
    QCOMPARE(partialDownloads().size(), 2);
    // Read before the next Play, which adds to the file and removes it when done.
    const qint64 kept = partialBytes();
    QVERIFY(kept > 0);

    // The next Play asks for the rest of what the four attempts brought.
    m_server->http().serve(GameServer::gamePath, resumable(game.archive));
    QVERIFY(PlayRun::untilTheGameStarts(model));
    QCOMPARE(m_server->http().lastRequestHeader(GameServer::gamePath, "range"), rangeStartingAt(kept));
    QCOMPARE(installedGame(), game.files);

    // What a download keeps lives in the launcher folder, and goes with everything else.
    m_server->http().serve(GameServer::gamePath, resumable(game.archive, piece));
    // The finished Play left nothing partial, so an update that is dropped in the same way
    // provides new leftovers for removeEverything to take.
    model.updateGame();
    QVERIFY(PlayRun::settles(model));
    QCOMPARE(partialDownloads().size(), 2);
    model.removeEverything();
    QVERIFY(!QFileInfo::exists(DownloadTarget::folder()));
}

// The server goes silent halfway but keeps the connection open, so no network error arrives and
// the launcher's own stall timeout has to end the attempt.
void TestAppModelDownloads::stalledTransferIsEndedAndResumed()
{
    const QByteArray archive = GameServer::engineArchive(2'000'000);
    const qint64 half = archive.size() / 2;
    m_server->listEngine(archive);
    m_server->http().serveInTurn(
        GameServer::engineArchivePath(),
        { { .body = archive, .stallAfter = half, .etag = etag, .ranges = true }, resumable(archive) });
    AppModel model(m_desktop, m_server->codeHost());
    const KeptAtRetries kept(model);

    QVERIFY(PlayRun::untilTheGameStarts(model));
    QVERIFY(PlayRun::launcherLines(model).contains(notice("The transfer stalled", 1)));
    // value(0) is 0 when no notice was recorded, so a missing retry fails here instead of reading
    // past the list.
    QVERIFY(kept.bytes.value(0) > 0 && kept.bytes.value(0) <= half);
    QCOMPARE(m_server->http().lastRequestHeader(GameServer::engineArchivePath(), "range"), kept.rangeAfterLast());
    QCOMPARE(TestFiles::contentOf(installedProgram()), TestFiles::contentOf(TARVEL_STANDIN));
}

void TestAppModelDownloads::stallShowsWaitingAndTheNoticeStaysUntilNewBytes()
{
    // Silence is shown after 300 ms and the attempt is given up after 1500 ms, which leaves over a
    // second in which the waiting text can be seen. The timings are set before the model is made.
    DownloadTimings timings = QuickTimings::timings();
    timings.stallTimeout = 1500ms;
    timings.silenceShown = 300ms;
    DownloadTimings::setCurrent(timings);
    const QByteArray archive = GameServer::engineArchive(2'000'000);
    m_server->listEngine(archive);
    // The second attempt is answered from the start, as by a server that ignores ranges: the bar goes back to 0.
    m_server->http().serveInTurn(GameServer::engineArchivePath(),
                                 { { .body = archive,
                                     .bytesPerSecond = 4'000'000,
                                     .stallAfter = archive.size() / 2,
                                     .etag = etag,
                                     .ranges = true },
                                   { .body = archive, .bytesPerSecond = 4'000'000 } });
    AppModel model(m_desktop, m_server->codeHost());
    // What the window shows after each change: the bar and the detail line.
    struct Shown
    {
        std::optional<double> progress;
        QString detail;
    };
    // Both signals store the bar and the detail together, so the list can be searched in order for
    // what was on screen at one moment.
    QList<Shown> shown;
    for (const auto changed : { &AppModel::progressChanged, &AppModel::detailChanged })
        connect(&model, changed, this, [&] { shown.append({ model.progress(), model.detail() }); });

    QVERIFY(PlayRun::untilTheGameStarts(model));
    // Without the bullet, as the detail line shows it. The name hides the helper that builds the
    // log line.
    const QString notice = QuickTimings::notice("The transfer stalled", 1);
    const auto noticeAt
        = std::find_if(shown.cbegin(), shown.cend(), [&](const Shown& s) { return s.detail == notice; });
    QVERIFY(noticeAt != shown.cend());
    // During the stall, before the attempt was given up.
    const QString total = " of " + ByteCount::format(archive.size()) + " (";
    // Looks only at what came before the notice, so a waiting text from the second attempt cannot
    // satisfy the check.
    QVERIFY(std::any_of(shown.cbegin(), noticeAt, [&](const Shown& s) {
        return s.detail.contains(total) && s.detail.endsWith(" %) · Waiting for the server…");
    }));
    // The bar went back with the notice on screen, and the notice went only once the new attempt brought bytes.
    const auto movedBack = std::find_if(noticeAt, shown.cend(), [&](const Shown& s) {
        return s.progress && noticeAt->progress && *s.progress < *noticeAt->progress;
    });
    QVERIFY(movedBack != shown.cend());
    QCOMPARE(movedBack->detail, notice);
    const auto noticeGone = std::find_if(noticeAt, shown.cend(), [&](const Shown& s) { return s.detail != notice; });
    QVERIFY(noticeGone != shown.cend());
    // If the bar stood at 0.5 with the notice and fell back to 0, the first different detail must
    // come with a bar above 0, which proves that new bytes had arrived.
    QVERIFY(noticeGone->progress && *noticeGone->progress > *movedBack->progress);
    QCOMPARE(TestFiles::contentOf(installedProgram()), TestFiles::contentOf(TARVEL_STANDIN));
}

void TestAppModelDownloads::cancelDuringTheWaitEndsAtOnce()
{
    DownloadTimings patient = QuickTimings::timings();
    // Each wait is far longer than the second allowed below, so ending in time is possible only if
    // cancelling breaks off the wait.
    patient.retryWaits = { 10s, 10s, 10s };
    DownloadTimings::setCurrent(patient);
    m_server->http().serve(GameServer::gamePath, { .status = 503, .body = "busy" });
    AppModel model(m_desktop, m_server->codeHost());
    QElapsedTimer sinceCancel;
    bool told = false;
    connect(&model.log(), &LogStore::linesChanged, this, [&] {
        if (told || !model.log().lines().last().contains("trying again"))
            return;
        // Only the first notice starts the timer. Cancelling 100 ms later, from the event loop,
        // keeps it out of the log's own signal and places it well inside the wait.
        told = true;
        QTimer::singleShot(100, this, [&] {
            sinceCancel.start();
            model.cancel();
        });
    });

    model.play();
    QVERIFY(PlayRun::settles(model, 5000));
    // The timer is valid only once started, so this proves that the play ended after the cancel
    // and not for some other reason.
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 1000, qPrintable(QString::number(sinceCancel.elapsed())));
    QCOMPARE(PlayRun::launcherLines(model).last(), "• Cancelled");
    QCOMPARE(model.state(), AppState::notDownloaded());
    // The single request is the one answered with 503; no retry followed the cancel.
    QCOMPARE(m_server->http().requestCount(GameServer::gamePath), 1);
}

int main(int argc, char** argv)
{
    // The copy started by the kill test turns off here, before a TestHome is made, so it stays
    // with the home its parent's environment gives it.
    if (const QString host = qEnvironmentVariable(playHostVariable); !host.isEmpty()) {
        QCoreApplication application(argc, argv);
        return playUntilKilled(host);
    }
    // Made first and so destroyed last, after the application and the test that work in it.
    TestHome home;
    QCoreApplication application(argc, argv);
    TestAppModelDownloads test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AppModelDownloads.moc"
