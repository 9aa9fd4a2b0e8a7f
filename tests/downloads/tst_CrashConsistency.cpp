// Kills an installing launcher (SIGKILL) at moments spread over a whole installation of the game or of an engine
// build, and right after the old folder is moved aside, and checks after every kill that nothing the launcher takes
// for installed is incomplete, that no manifest names a file its folder does not hold, that a finished installation
// clears what earlier kills left beside its folder, and that a last installation succeeds with its manifest. The
// installations alternate between two versions of the archive, so that a manifest left from the one before shows.

#include "Archives.h"
#include "HttpTestServer.h"
#include "Orphans.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "downloads/Crc32.h"
#include "downloads/InstallManifest.h"
#include "engine/EngineChoice.h"
#include "project/ProjectInspector.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

const QString gamePath = "/quillon/godot-tarvel/archive/refs/heads/main.zip";
const QString release = "4.3-stable";
const QString releases = "/godotengine/godot-builds/releases/download/4.3-stable/";

constexpr int killsOverTheRun = 20;
// The kills visit the delays with this stride, coprime to their number, so that each installation starts from what a
// kill in another phase left behind.
constexpr int visitStride = 7;
// The moves into place take a millisecond or so, too short to be hit by a delay from the start: these kills follow
// the old folder's move aside instead.
const QList<Clock::duration> afterMoveAside { 0us, 250us, 1ms, 4ms };
// On a loaded machine unpacking may be too short for a delay from the start as well: these kills follow the staging
// folder's making.
const QList<Clock::duration> afterStagingMade { 0us, 1ms };
// The engine's digest follows the download, so only its last bytes are left once the whole archive is there: these
// kills follow the download's move into the downloads folder.
const QList<Clock::duration> afterWholeDownload { 0us, 500us };
// The download is throttled to about this long, so that it gets its share of the kills.
constexpr double downloadSeconds = 0.1;

// The installation's phases, as told by what is on disk after the kill.
const QString starting = "starting";
const QString downloading = "downloading";
const QString verifying = "verifying";
const QString unpacking = "unpacking";
const QString movingIntoPlace = "moving into place";
const QString finishing = "finishing";
const QString afterTheInstall = "after the install";
const QString notKilled = "ended before the kill";
const QStringList phaseOrder { starting,        downloading, verifying,       unpacking,
                               movingIntoPlace, finishing,   afterTheInstall, notKilled };

// What one installation puts on disk, and where.
struct Installation
{
    QStringList driverArguments;
    // The folder an installation replaces.
    QString destination;
    // Relative to the destination, what a complete installation of each version holds there.
    QList<Archives::Files> versions;
    // Has the server serve the version with that index.
    std::function<void(int)> serve;
    // Whether the launcher takes what is at the destination for installed.
    std::function<bool()> looksInstalled;
};

struct Snapshot
{
    QStringList leftovers;
    ino_t destination = 0;
    // Earlier kills leave partial and whole downloads behind; only what this run wrote tells its phase.
    QDateTime taken = QDateTime::currentDateTime();
};

struct Run
{
    bool killed = false;
    int exitCode = 0;
    QString output;
    QString errors;
    Clock::duration took {};
};

// Waits, from the driver's start, for the moment to kill it.
using KillMoment = std::function<void(Clock::time_point start)>;

// Waits, through inotify, for an entry to appear in a folder or leave it.
class EntryWatch
{
public:
    using Matches = std::function<bool(const QByteArray& name)>;

    EntryWatch(const QString& folder, uint32_t events, Matches matches)
        : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
        , m_matches(std::move(matches))
    {
        if (m_fd < 0 || ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), events) < 0)
            qFatal("cannot watch the folder %s", qPrintable(folder));
    }
    ~EntryWatch() { ::close(m_fd); }
    EntryWatch(const EntryWatch&) = delete;
    EntryWatch& operator=(const EntryWatch&) = delete;

    // The folder itself moved aside.
    static EntryWatch moveAside(const QString& folder)
    {
        const QByteArray name = QFile::encodeName(QFileInfo(folder).fileName());
        return { QFileInfo(folder).path(), IN_MOVED_FROM, [name](const QByteArray& moved) { return moved == name; } };
    }
    // A staging folder made beside the folder.
    static EntryWatch staging(const QString& folder)
    {
        return { QFileInfo(folder).path(), IN_CREATE,
                 [](const QByteArray& made) { return made.startsWith(".staging-"); } };
    }
    // A whole archive moved into the downloads folder.
    static EntryWatch wholeDownload(const QString& /*folder*/)
    {
        const QString downloads = LauncherFolder::root() + "/Downloads";
        QDir().mkpath(downloads);
        return { downloads, IN_MOVED_TO, [](const QByteArray& moved) { return moved.endsWith(".zip"); } };
    }

    // False when nothing matched within `timeout`.
    bool wait(Clock::duration timeout) const
    {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            pollfd watched { m_fd, POLLIN, 0 };
            ::poll(&watched, 1, 10);
            alignas(inotify_event) char events[4096];
            const ssize_t length = ::read(m_fd, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && m_matches(QByteArray(event->name)))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int m_fd;
    Matches m_matches;
};

// A moment too short for a delay from the start to hit, and the kills that follow it instead.
struct WatchedMoment
{
    QString description;
    std::function<EntryWatch(const QString& destination)> watch;
    QList<Clock::duration> delays;
    // Whether the moment comes only when an installation replaces another.
    bool onlyInAReplacement = false;
};

const QList<WatchedMoment> watchedMoments {
    { "the old folder was moved aside", &EntryWatch::moveAside, afterMoveAside, true },
    { "the staging folder was made", &EntryWatch::staging, afterStagingMade },
    { "the whole archive was there", &EntryWatch::wholeDownload, afterWholeDownload },
};

// Pseudo-random bytes, which do not compress.
QByteArray noise(QRandomGenerator& random, qsizetype size)
{
    std::vector<quint32> words(static_cast<size_t>(size / 4 + 1));
    random.fillRange(words.data(), static_cast<qsizetype>(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), size);
}

// A zip of `files` whose first entry, executable, is `first`: the entry that makes a folder look installed, so that a
// folder unpacked in place would look installed long before it is complete. Stored without compression, so that
// making tens of megabytes of it takes no time.
QByteArray zipWithFirst(const Archives::Files& files, const QString& first, const QString& zipName)
{
    QTemporaryDir folder;
    const QString staged = folder.filePath("staged");
    QStringList entries { first };
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        TestFiles::write(staged + '/' + file.key(), file.value());
        if (file.key() != first)
            entries.append(file.key());
    }
    QFile::setPermissions(staged + '/' + first, QFile::permissions(staged + '/' + first) | QFile::ExeOwner);
    const QString zip = folder.filePath(zipName);
    const QStringList options {
        "-n", "--format", "zip", "--options", "zip:compression=store", "-cf", zip, "-C", staged
    };
    if (Archives::runBsdtar(options + entries) != 0)
        qFatal("cannot write the archive %s", qPrintable(zipName));
    return TestFiles::contentOf(zip);
}

// The second version of an archive's files: one file more, and another of a new size.
Archives::Files secondVersion(Archives::Files files, const QString& grown, const QString& added)
{
    files[grown].append("grown in the second version");
    files.insert(added, "only in the second version\n");
    return files;
}

// A few thousand files and some megabytes, so that unpacking takes a while.
Archives::Files gameFiles()
{
    QRandomGenerator random(1);
    Archives::Files files { { "godot-tarvel-main/project.godot",
                              "config_version=5\n[application]\nconfig/name=\"Tarvel\"\nconfig/features="
                              "PackedStringArray(\"4.3\")\n" } };
    for (int item = 0; item < 2000; ++item)
        files.insert(QString("godot-tarvel-main/assets/%1/item-%2.tres").arg(item / 100).arg(item),
                     noise(random, 200 + random.bounded(1800)));
    for (int track = 0; track < 3; ++track)
        files.insert(QString("godot-tarvel-main/music/track-%1.ogg").arg(track), noise(random, 1'000'000));
    return files;
}

// The stand-in as the build's program, and tens of megabytes beside it, so that verifying and unpacking take a while.
Archives::Files engineFiles()
{
    QRandomGenerator random(2);
    Archives::Files files { { Archives::linuxEngineName(release), TestFiles::contentOf(TARVEL_STANDIN) } };
    for (int part = 0; part < 6; ++part)
        files.insert(QString("data/part-%1.pck").arg(part), noise(random, 5'000'000));
    return files;
}

qint64 throttled(const QByteArray& archive)
{
    return static_cast<qint64>(static_cast<double>(archive.size()) / downloadSeconds);
}

QStringList leftoversBeside(const QString& destination)
{
    return QFileInfo(destination)
        .dir()
        .entryList({ ".staging-*", ".replaced-*" }, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The inode tells a folder moved into place from the one it replaced.
ino_t identityOf(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

Snapshot snapshotOf(const Installation& installation)
{
    return { leftoversBeside(installation.destination), identityOf(installation.destination) };
}

// Runs the driver to its end, or kills it by its process id at the given moment.
Run runDriver(const Installation& installation, const KillMoment& killMoment = {})
{
    QProcess driver;
    const Clock::time_point start = Clock::now();
    driver.start(TARVEL_INSTALL_DRIVER, installation.driverArguments);
    if (!driver.waitForStarted(-1))
        qFatal("cannot start the install driver: %s", qPrintable(driver.errorString()));
    if (killMoment) {
        killMoment(start);
        driver.kill();
    }
    if (!driver.waitForFinished(-1))
        qFatal("the install driver did not end: %s", qPrintable(driver.errorString()));
    Run run;
    run.took = Clock::now() - start;
    run.killed = driver.exitStatus() == QProcess::CrashExit && driver.exitCode() == SIGKILL;
    run.exitCode = driver.exitCode();
    run.output = QString::fromUtf8(driver.readAllStandardOutput());
    run.errors = QString::fromUtf8(driver.readAllStandardError());
    return run;
}

bool installedBy(const Run& run)
{
    return run.output.startsWith("installed ");
}

// The files of the launcher's downloads folder that the run wrote to: a partial one with its record while the
// archive arrives, the whole archive once it is there.
QStringList downloadsWrittenSince(const QDateTime& start)
{
    QStringList written;
    const QDir downloads(LauncherFolder::root() + "/Downloads");
    for (const QFileInfo& file : downloads.entryInfoList(QDir::Files | QDir::Hidden))
        if (file.lastModified() >= start || file.birthTime() >= start || file.metadataChangeTime() >= start)
            written.append(file.fileName());
    return written;
}

bool holdsWholeDownload(const QStringList& downloads)
{
    return std::any_of(downloads.cbegin(), downloads.cend(), [](const QString& name) { return name.endsWith(".zip"); });
}

QString phaseOfKill(const Installation& installation, const Snapshot& before, const Run& run)
{
    if (!run.killed)
        return notKilled;
    if (installedBy(run))
        return afterTheInstall;
    const QStringList left = leftoversBeside(installation.destination);
    const auto madeNow = [&](const QString& prefix) {
        return std::any_of(left.cbegin(), left.cend(), [&](const QString& name) {
            return name.startsWith(prefix) && !before.leftovers.contains(name);
        });
    };
    if (madeNow(".replaced-"))
        return movingIntoPlace;
    if (madeNow(".staging-"))
        return unpacking;
    const ino_t now = identityOf(installation.destination);
    if (now != 0 && now != before.destination)
        return finishing;
    const QStringList downloads = downloadsWrittenSince(before.taken);
    if (downloads.isEmpty())
        return starting;
    return holdsWholeDownload(downloads) ? verifying : downloading;
}

// Empty when both are the same; otherwise a summary of how they differ.
QString differences(const Archives::Files& expected, const Archives::Files& actual)
{
    QStringList missing, changed, extra;
    for (auto file = expected.cbegin(); file != expected.cend(); ++file) {
        if (!actual.contains(file.key()))
            missing.append(file.key());
        else if (actual.value(file.key()) != file.value())
            changed.append(file.key());
    }
    for (auto file = actual.cbegin(); file != actual.cend(); ++file)
        if (!expected.contains(file.key()))
            extra.append(file.key());
    if (missing.isEmpty() && changed.isEmpty() && extra.isEmpty())
        return {};
    const auto some
        = [](const QStringList& names) { return QString("%1 (%2)").arg(names.size()).arg(names.mid(0, 3).join(", ")); };
    return some(missing) + " missing, " + some(changed) + " changed, " + some(extra) + " extra";
}

QString halfInstalled(const Installation& installation)
{
    if (!installation.looksInstalled())
        return {};
    const Archives::Files onDisk = TestFiles::filesBelow(installation.destination);
    QStringList faults;
    for (const Archives::Files& version : installation.versions) {
        const QString fault = differences(version, onDisk);
        if (fault.isEmpty())
            return {};
        faults.append(fault);
    }
    return faults.join(" or ");
}

// The files a manifest names that its folder does not hold as listed.
QString overclaimedBy(const Installation& installation)
{
    const std::optional<InstallManifest> manifest = InstallManifest::of(installation.destination);
    if (!manifest)
        return {};
    const Archives::Files onDisk = TestFiles::filesBelow(installation.destination);
    QStringList wrong;
    for (const ManifestEntry& entry : manifest->files()) {
        const auto file = onDisk.constFind(entry.path);
        if (file == onDisk.cend() || file->size() != entry.size || Crc32::of(*file) != entry.crc32)
            wrong.append(entry.path);
    }
    return wrong.isEmpty() ? QString() : QString("%1 (%2)").arg(wrong.size()).arg(wrong.mid(0, 3).join(", "));
}

// What a manifest of a whole installation of `files` lists.
QList<ManifestEntry> manifestEntriesOf(const Archives::Files& files)
{
    QList<ManifestEntry> entries;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        entries.append({ file.key(), file->size(), Crc32::of(*file) });
    return entries;
}

QString countsByPhase(const QStringList& phases)
{
    QStringList counts;
    for (const QString& phase : phaseOrder)
        counts.append(QString("%1 %2").arg(phases.count(phase)).arg(phase));
    return counts.join(", ");
}

QString milliseconds(Clock::duration duration)
{
    return QString::number(std::chrono::duration<double, std::milli>(duration).count(), 'f', 2) + " ms";
}

} // namespace

class TestCrashConsistency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void killedInstallLeavesNothingHalfInstalled_data();
    void killedInstallLeavesNothingHalfInstalled();

private:
    Installation game();
    Installation engine();
    Clock::duration longestUninterrupted(const Installation& installation);
    QString killAndCheck(const Installation& installation, const QString& moment, const KillMoment& killMoment);
    QString killAfterWatched(const Installation& installation, const WatchedMoment& moment, Clock::duration delay,
                             Clock::duration span);

    std::unique_ptr<HttpTestServer> m_server;
    QStringList m_phases;
};

void TestCrashConsistency::initTestCase()
{
    // The archive tool that a killed driver leaves running unpacks on; the last installation starts after it ended.
    Orphans::adopt();
}

void TestCrashConsistency::init()
{
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<HttpTestServer>();
    m_phases.clear();
}

Installation TestCrashConsistency::game()
{
    const Archives::Files first = gameFiles();
    const QList<Archives::Files> versions {
        first, secondVersion(first, "godot-tarvel-main/music/track-0.ogg", "godot-tarvel-main/assets/added.tres")
    };
    QList<QByteArray> archives;
    for (const Archives::Files& files : versions)
        archives.append(zipWithFirst(files, "godot-tarvel-main/project.godot", "main.zip"));
    HttpTestServer& server = *m_server;
    const auto serve = [&server, archives](int version) {
        const QByteArray& archive = archives[version];
        server.serve(gamePath, { .body = archive, .bytesPerSecond = throttled(archive) });
    };
    const QString destination = LauncherFolder::root() + "/Game";
    return { { "game", m_server->host() }, destination, versions, serve, [destination] {
                return ProjectInspector::findProject(destination).has_value();
            } };
}

Installation TestCrashConsistency::engine()
{
    const EngineSpec spec(release);
    const Archives::Files first = engineFiles();
    const QList<Archives::Files> versions { first, secondVersion(first, "data/part-0.pck", "data/added.pck") };
    QList<QByteArray> archives;
    QList<QByteArray> lists;
    for (const Archives::Files& files : versions) {
        QTemporaryDir folder;
        const QString zip = folder.filePath(spec.zipName());
        TestFiles::write(zip, zipWithFirst(files, Archives::linuxEngineName(release), spec.zipName()));
        archives.append(TestFiles::contentOf(zip));
        lists.append(Archives::checksumList({ zip }));
    }
    HttpTestServer& server = *m_server;
    const QString zipName = spec.zipName();
    const auto serve = [&server, archives, lists, zipName](int version) {
        const QByteArray& archive = archives[version];
        server.serve(releases + "SHA512-SUMS.txt", { .body = lists[version] });
        server.serve(releases + zipName, { .body = archive, .bytesPerSecond = throttled(archive) });
    };
    return { { "engine", m_server->host(), release }, spec.folder(), versions, serve, [spec] {
                return EngineChoice::binary(spec).has_value();
            } };
}

// A first installation and one that replaces it, each to its end.
Clock::duration TestCrashConsistency::longestUninterrupted(const Installation& installation)
{
    Clock::duration longest {};
    for (int round = 0; round < 2; ++round) {
        installation.serve(round);
        const Run run = runDriver(installation);
        if (run.exitCode != 0)
            qFatal("an uninterrupted installation failed: %s", qPrintable(run.errors));
        longest = std::max(longest, run.took);
    }
    return longest;
}

// Kills one installation and checks what it left; returns the fault found, or empty text.
QString TestCrashConsistency::killAndCheck(const Installation& installation, const QString& moment,
                                           const KillMoment& killMoment)
{
    const Snapshot before = snapshotOf(installation);
    const Run run = runDriver(installation, killMoment);
    const QString phase = phaseOfKill(installation, before, run);
    m_phases.append(phase);
    const QString context = "killed " + moment + ", " + phase;
    if (!run.killed && run.exitCode != 0)
        return context + ", the installation failed: " + run.errors;
    if (const QString half = halfInstalled(installation); !half.isEmpty())
        return context + ", taken for installed but incomplete: " + half;
    if (const QString overclaimed = overclaimedBy(installation); !overclaimed.isEmpty())
        return context + ", a manifest names files the folder does not hold: " + overclaimed;
    const QStringList left = leftoversBeside(installation.destination);
    if (installedBy(run))
        for (const QString& name : before.leftovers)
            if (left.contains(name))
                return context + ", left by an earlier kill and still there after the installation: " + name;
    return {};
}

// Kills an installation `delay` after the watched moment, or once it has waited long enough for it.
QString TestCrashConsistency::killAfterWatched(const Installation& installation, const WatchedMoment& moment,
                                               Clock::duration delay, Clock::duration span)
{
    const EntryWatch watch = moment.watch(installation.destination);
    return killAndCheck(installation, milliseconds(delay) + " after " + moment.description, [&](Clock::time_point) {
        watch.wait(3 * span + 1s);
        std::this_thread::sleep_for(delay);
    });
}

void TestCrashConsistency::killedInstallLeavesNothingHalfInstalled_data()
{
    QTest::addColumn<bool>("ofTheGame");
    // The game's completeness check takes no time worth a kill; the engine's digest does.
    QTest::addColumn<QStringList>("phasesToHit");
    QTest::newRow("game") << true << QStringList { starting, downloading, unpacking, movingIntoPlace };
    QTest::newRow("engine") << false << QStringList { starting, downloading, verifying, unpacking, movingIntoPlace };
}

void TestCrashConsistency::killedInstallLeavesNothingHalfInstalled()
{
    QFETCH(bool, ofTheGame);
    QFETCH(QStringList, phasesToHit);
    const Installation installation = ofTheGame ? game() : engine();
    const Clock::duration span = longestUninterrupted(installation);

    // Each kill interrupts the installation of the other version than the one before.
    int version = 0;
    const auto serveTheOther = [&] { installation.serve(version = 1 - version); };
    for (int visit = 0; visit < killsOverTheRun; ++visit) {
        const Clock::duration delay = span * (visit * visitStride % killsOverTheRun) / killsOverTheRun;
        serveTheOther();
        const QString problem
            = killAndCheck(installation, milliseconds(delay) + " after the start",
                           [delay](Clock::time_point start) { std::this_thread::sleep_until(start + delay); });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    for (const WatchedMoment& moment : watchedMoments)
        for (const Clock::duration delay : moment.delays) {
            if (moment.onlyInAReplacement && !QFileInfo::exists(installation.destination))
                QCOMPARE(runDriver(installation).exitCode, 0);
            serveTheOther();
            const QString problem = killAfterWatched(installation, moment, delay, span);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    qInfo("%lld kills, an uninterrupted installation taking %s: %s", static_cast<long long>(m_phases.size()),
          qPrintable(milliseconds(span)), qPrintable(countsByPhase(m_phases)));
    for (const QString& phase : phasesToHit)
        QVERIFY2(m_phases.contains(phase), qPrintable("no kill while " + phase));

    Orphans::waitForAll();
    serveTheOther();
    const Run last = runDriver(installation);
    QVERIFY2(last.exitCode == 0, qPrintable(last.errors));
    const Archives::Files& files = installation.versions[version];
    QCOMPARE(differences(files, TestFiles::filesBelow(installation.destination)), QString());
    const std::optional<InstallManifest> manifest = InstallManifest::of(installation.destination);
    QVERIFY(manifest);
    QCOMPARE(manifest->files(), manifestEntriesOf(files));
    QCOMPARE(leftoversBeside(installation.destination), QStringList());
    QCOMPARE(TestFiles::downloadFolders(), QStringList());
}

TARVEL_TEST_MAIN(TestCrashConsistency)
#include "tst_CrashConsistency.moc"
