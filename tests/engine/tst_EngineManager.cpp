/*
 * Exercises the installing of Godot builds from start to end: choosing a build for a project,
 * naming its archive and folder, reading the checksum list, hashing files and fetching archives. A
 * local HTTP server plays the download host, and a new server and manager are made for each test
 * row. The install tests publish a checksum list and an archive under the paths the manager asks
 * for, wait for the install task to finish, then compare its error, callbacks and request counts
 * with what lies on disk. Tests of failures also check what must still be there or must not have
 * been created.
 */
#include "Archives.h"
#include "HttpTestServer.h"
#include "QuickTimings.h"
#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "base/SetupError.h"
#include "downloads/DownloadTarget.h"
#include "engine/ChecksumList.h"
#include "engine/EngineManager.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

using Os = HostPlatform::Os;
using Arch = HostPlatform::Arch;
using Route = HttpTestServer::Route;

namespace {

// The tag serves both as the spec's version and, inside the archive names and the folder, as part
// of a path.
const QString release = "4.3-stable";
// Has to equal the path the manager requests, since the server answers by path. The closing slash
// lets file names be appended directly.
const QString releases = "/godotengine/godot-builds/releases/download/4.3-stable/";

// Returns only the bytes: the zip is written into a temporary folder that is deleted on return, so
// no path to it may leave this function.
QByteArray engineArchive(bool executable = true)
{
    QTemporaryDir folder;
    const QString zip = folder.filePath("engine.zip");
    Archives::engineArchive(zip, release, executable);
    return TestFiles::contentOf(zip);
}

// Builds a line in the form the sha512sum tool writes: 128 hex digits, two spaces, the file name
// and a newline. The name is a separate argument so that a test can list an archive's digest under
// a name that is not its own.
QByteArray listLine(const QByteArray& archive, const QString& name)
{
    return QCryptographicHash::hash(archive, QCryptographicHash::Sha512).toHex() + "  " + name.toUtf8() + '\n';
}

// Gathers what one install reported through its result and its three callbacks, so that a test can
// compare everything after the task has ended.
struct Install
{
    // Empty on success. Otherwise the text starts with the kind of exception, as in "SetupError:
    // ...", except for a cancel noticed between steps, which reads just "Cancelled".
    QString error;
    QString program;
    QStringList statuses;
    QStringList log;
    // Stays -1 when no progress was reported, which keeps that case apart from a report of 0
    // bytes.
    qint64 lastReceived = -1;
};

} // namespace

// Qt Test calls init() and cleanup() around each row of a data table, not just around each
// function. No row can therefore lean on a build, a route or a request count left by the row
// before it.
class TestEngineManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chooseBuild_data();
    void chooseBuild();
    void archiveNames_data();
    void archiveNames();
    void buildFolders();
    void findInstalledProgram_data();
    void findInstalledProgram();
    void linkedBuildIsNotInstalled_data();
    void linkedBuildIsNotInstalled();
    void installReplacesALinkedBuild();

    void digestFromTheChecksumList_data();
    void digestFromTheChecksumList();
    void digestOfFiles_data();
    void digestOfFiles();

    void installsAVerifiedBuild();
    void installGivesTheProgramItsExecuteBit();
    void failedInstallLosesNothing_data();
    void failedInstallLosesNothing();
    void missingReleaseIsReportedBeforeAnyDownload();
    void oversizedChecksumListIsNotRead();
    void cancelEndsTheInstallAtOnce();
    void mismatchAfterAResumeIsFetchedWholeOnceMore_data();
    void mismatchAfterAResumeIsFetchedWholeOnceMore();
    void cancelWhileCheckingAResumeAsksForNothingMore();

private:
    Install install(const EngineSpec& spec = EngineSpec(release));
    // Leaving out `list` publishes a list with the right digest for `archive`. Passing one
    // publishes it unchanged, even if it contradicts the archive.
    void serveRelease(const QByteArray& archive, const QByteArray& list = {});
    QString zipName() const { return EngineSpec(release).zipName(); }

    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<EngineManager> m_engines;
};

// The order matters: the timings are in place before a manager exists, and the server must be
// there before the manager, which is given the server's host. Clearing the launcher folder removes
// builds of earlier rows, which would otherwise be found as installed.
void TestEngineManager::init()
{
    DownloadTimings::setCurrent(QuickTimings::timings());
    TestFiles::clearLauncherFolder();
    m_server = std::make_unique<HttpTestServer>();
    // The scheme is plain "http" because the test server stands in for the host; requests then go
    // to the local machine and not to the public download site.
    m_engines = std::make_unique<EngineManager>(CodeHost { "http", m_server->host() });
}

// Holds a rule for the whole class: however an install ended, in success, failure or cancel, no
// download folder may be left behind.
void TestEngineManager::cleanup()
{
    QCOMPARE(TestFiles::downloadFolders(), QStringList());
    // The manager goes before the server it talks to, the reverse of the order in init().
    m_engines.reset();
    m_server.reset();
}

// Runs one install to its end and turns an exception into text. The callbacks write to the local
// `result` by reference, which works because the wait returns only with the task's outcome, while
// `result` is still in scope.
Install TestEngineManager::install(const EngineSpec& spec)
{
    Install result;
    const auto outcome = Settle::wait(m_engines->install(
        spec, [&result](qint64 received, qint64, double) { result.lastReceived = received; },
        [&result](const QString& status) { result.statuses.append(status); },
        [&result](const QString& line) { result.log.append(line); }));
    result.error = outcome.error;
    // A failed install has no value, so the program becomes an empty string and the error tells
    // the rest.
    result.program = outcome.value.value_or(QString());
    return result;
}

void TestEngineManager::serveRelease(const QByteArray& archive, const QByteArray& list)
{
    // Tests for null, not for empty: the default argument is a null array and gets the computed
    // line, while an empty array that is not null would be served as an empty list.
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = list.isNull() ? listLine(archive, zipName()) : list });
    m_server->serve(releases + zipName(), { .body = archive });
}

// Rows with an empty "error" expect a spec; the others expect a refusal with exactly that text,
// and their "version" column is not looked at.
void TestEngineManager::chooseBuild_data()
{
    QTest::addColumn<qint64>("configVersion");
    QTest::addColumn<QString>("godotVersion"); // empty: none declared
    QTest::addColumn<bool>("usesCSharp");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("error");
    const QString godot3 = "This game was made with Godot 3 (config_version 4). This app only runs Godot 4 games.";
    const QString noVersion = "The game's project.godot does not say which Godot version it needs.";
    QTest::newRow("standard") << qint64(5) << "4.3" << false << "4.3-stable"
                              << "";
    QTest::newRow("C#") << qint64(5) << "4.3" << true << "4.3-stable"
                        << "";
    QTest::newRow("three-part version") << qint64(5) << "4.2.1" << false << "4.2.1-stable"
                                        << "";
    // The version "3.5" is present here, yet the message must be about the generation:
    // config_version is judged before the version is read.
    QTest::newRow("older generation wins over a version") << qint64(4) << "3.5" << false << "" << godot3;
    QTest::newRow("older generation without a version") << qint64(4) << "" << false << "" << godot3;
    // A negative number falls under the same refusal as 4, and the message has to quote the number
    // found, -2.
    QTest::newRow("negative generation")
        << qint64(-2) << "4.3" << false << ""
        << "This game was made with Godot 3 (config_version -2). This app only runs Godot 4 games.";
    QTest::newRow("no version declared") << qint64(5) << "" << false << "" << noVersion;
    // Only generations below 5 are turned away; a 6 passes, and the declared version decides the
    // build.
    QTest::newRow("newer generation") << qint64(6) << "4.5" << false << "4.5-stable"
                                      << "";
    // The version ends up in a folder name and in a download path, so text with slashes and dots
    // must be refused before either is formed. The message shows the name after "-stable" was
    // added.
    QTest::newRow("version that is a path")
        << qint64(5) << "../../../../victim/x" << false << ""
        << "\"../../../../victim/x-stable\" is not the name of an official Godot release.";
    QTest::newRow("version with letters") << qint64(5) << "4.3-beta1" << false << ""
                                          << "\"4.3-beta1-stable\" is not the name of an official Godot release.";
}

// Feeds a project description to EngineManager::spec() and accepts either the expected spec or the
// expected refusal, never one in place of the other.
void TestEngineManager::chooseBuild()
{
    QFETCH(qint64, configVersion);
    QFETCH(QString, godotVersion);
    QFETCH(bool, usesCSharp);
    QFETCH(QString, version);
    QFETCH(QString, error);
    ProjectInfo info;
    info.configVersion = configVersion;
    // The table cannot tell "no version" from an empty one, so an empty cell is turned into a
    // missing value here.
    info.godotVersion = godotVersion.isEmpty() ? std::nullopt : std::optional(godotVersion);
    info.usesCSharp = usesCSharp;
    try {
        const EngineSpec spec = EngineManager::spec(info);
        // Reaching this line means nothing was thrown, which is wrong for a row that names an
        // error.
        QVERIFY2(error.isEmpty(), "expected a refusal");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(spec, (EngineSpec { version, usesCSharp }));
    } catch (const SetupError& refusal) {
        // Also catches a refusal that was not expected: the message is then compared with an empty
        // string and the row fails.
        QCOMPARE(refusal.message, error);
    }
}

void TestEngineManager::archiveNames_data()
{
    QTest::addColumn<bool>("mono");
    // Platform values travel through the table as plain numbers and are cast back to their enums
    // in the test.
    QTest::addColumn<int>("os");
    QTest::addColumn<int>("arch");
    QTest::addColumn<QString>("zipName");
    // The two mac rows use different processors on purpose: the name ends in "macos.universal" for
    // both, so the processor must not show in it.
    QTest::newRow("mac") << false << int(Os::macOS) << int(Arch::arm64) << "Godot_v4.3-stable_macos.universal.zip";
    QTest::newRow("mac C#") << true << int(Os::macOS) << int(Arch::x86_64)
                            << "Godot_v4.3-stable_mono_macos.universal.zip";
    QTest::newRow("linux x86_64") << false << int(Os::gnuLinux) << int(Arch::x86_64)
                                  << "Godot_v4.3-stable_linux.x86_64.zip";
    // Linux names differ in more than the added "mono": the standard build has a dot before the
    // processor ("linux.x86_64"), the C# build an underscore ("linux_x86_64"). A single pattern
    // for both would ask for a file that is not the expected one.
    QTest::newRow("linux x86_64 C#") << true << int(Os::gnuLinux) << int(Arch::x86_64)
                                     << "Godot_v4.3-stable_mono_linux_x86_64.zip";
    QTest::newRow("linux arm64") << false << int(Os::gnuLinux) << int(Arch::arm64)
                                 << "Godot_v4.3-stable_linux.arm64.zip";
    QTest::newRow("linux arm64 C#") << true << int(Os::gnuLinux) << int(Arch::arm64)
                                    << "Godot_v4.3-stable_mono_linux_arm64.zip";
}

void TestEngineManager::archiveNames()
{
    QFETCH(bool, mono);
    QFETCH(int, os);
    QFETCH(int, arch);
    QFETCH(QString, zipName);
    const EngineSpec spec { "4.3-stable", mono };
    QCOMPARE(spec.zipName({ Os(os), Arch(arch) }), zipName);
}

void TestEngineManager::buildFolders()
{
    // The constructor itself refuses such a name, so no spec with a path in its version can reach
    // folder() or a download.
    QVERIFY_THROWS_EXCEPTION(SetupError, EngineSpec("4.3/../../x-stable"));
    // A version without its "-stable" suffix is refused as well; adding the suffix is the work of
    // EngineManager::spec().
    QVERIFY_THROWS_EXCEPTION(SetupError, EngineSpec("4.3"));
    QCOMPARE(EngineManager::spec(ProjectInfo::placeholder()).folder(), LauncherFolder::root() + "/Engine/4.3-stable");
    // The C# build has a folder of its own, so both builds of one release can be installed side by
    // side.
    QCOMPARE((EngineSpec { "4.3-stable", true }).folder(), LauncherFolder::root() + "/Engine/4.3-stable-mono");
    QCOMPARE((EngineSpec { "4.3-stable", true }).folderName(), "4.3-stable-mono");
}

// Each row describes a build folder by the files in it and names the one that must be found. The
// platform is part of the row, so both layouts are covered on whichever system runs the tests.
void TestEngineManager::findInstalledProgram_data()
{
    QTest::addColumn<int>("os");
    QTest::addColumn<bool>("mono");
    // Written with the execute bit, unlike those in "plainFiles", which are written as ordinary
    // files.
    QTest::addColumn<QStringList>("executables"); // relative to the build folder
    QTest::addColumn<QStringList>("plainFiles");
    QTest::addColumn<QString>("found"); // empty: nothing
    const int mac = int(Os::macOS);
    const int gnuLinux = int(Os::gnuLinux);
    const QString macProgram = "Godot.app/Contents/MacOS/Godot";
    QTest::newRow("mac bundle") << mac << false << QStringList { macProgram } << QStringList() << macProgram;
    // A bundle without the program must not end the search; the next one still has to be looked
    // into.
    QTest::newRow("mac: only the second bundle has the program")
        << mac << false << QStringList { "Second.app/Contents/MacOS/Godot" }
        << QStringList { "First.app/Contents/Info.plist" } << "Second.app/Contents/MacOS/Godot";
    QTest::newRow("mac: not executable") << mac << false << QStringList() << QStringList { macProgram } << "";
    QTest::newRow("mac: bundle suffix is case-sensitive")
        << mac << false << QStringList { "Godot.APP/Contents/MacOS/Godot" } << QStringList() << "";
    QTest::newRow("mac: nothing installed") << mac << false << QStringList() << QStringList() << "";
    QTest::newRow("linux standard") << gnuLinux << false << QStringList { "Godot_v4.3-stable_linux.x86_64" }
                                    << QStringList() << "Godot_v4.3-stable_linux.x86_64";
    // The C# archive holds a folder, and the program lies inside it. The folder's name has an
    // underscore before the processor while the program's has a dot, so one cannot be derived by
    // copying the other.
    QTest::newRow("linux C#")
        << gnuLinux << true << QStringList { "Godot_v4.3-stable_mono_linux_x86_64/Godot_v4.3-stable_mono_linux.x86_64" }
        << QStringList { "Godot_v4.3-stable_mono_linux_x86_64/GodotSharp/Api.dll" }
        << "Godot_v4.3-stable_mono_linux_x86_64/Godot_v4.3-stable_mono_linux.x86_64";
    // The file lies in the C# build's folder but has the standard name, so it must not be taken
    // for a build that can run C# games.
    QTest::newRow("linux: the standard program does not serve C#")
        << gnuLinux << true << QStringList { "Godot_v4.3-stable_linux.x86_64" } << QStringList() << "";
    QTest::newRow("linux: not executable")
        << gnuLinux << false << QStringList() << QStringList { "Godot_v4.3-stable_linux.x86_64" } << "";
    // Writing ".../inner" makes a folder with the program's name. Folders usually carry an execute
    // bit too, so testing that bit alone would accept it.
    QTest::newRow("linux: a folder in the program's place")
        << gnuLinux << false << QStringList() << QStringList { "Godot_v4.3-stable_linux.x86_64/inner" } << "";
    QTest::newRow("linux: nothing installed") << gnuLinux << false << QStringList() << QStringList() << "";
}

void TestEngineManager::findInstalledProgram()
{
    QFETCH(int, os);
    QFETCH(bool, mono);
    QFETCH(QStringList, executables);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, found);
    const EngineSpec spec { "4.3-stable", mono };
    // Files go into the real build folder below the launcher's root, which init() has cleared, so
    // a row sees only what it wrote itself.
    for (const QString& path : executables)
        TestFiles::writeExecutable(spec.folder() + '/' + path);
    for (const QString& path : plainFiles)
        TestFiles::write(spec.folder() + '/' + path);
    // The platform is passed in rather than taken from the running machine, which is what makes
    // the mac rows work on Linux and the other way round.
    const auto program = EngineManager::binary(spec, { Os(os), Arch::x86_64 });
    QCOMPARE(program, found.isEmpty() ? std::nullopt : std::optional(spec.folder() + '/' + found));
}

void TestEngineManager::linkedBuildIsNotInstalled_data()
{
    QTest::addColumn<int>("os");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<QString>("program"); // relative to the build folder
    // Empty means the build folder itself is the link. Otherwise it is a leading part of
    // "program", up to the whole of it, so that links at the folder, in between and at the file
    // are all tried.
    QTest::addColumn<QString>("linked"); // the part of the program's path that is a link to the same outside
    const QString mono = "Godot_v4.3-stable_mono_linux_x86_64/Godot_v4.3-stable_mono_linux.x86_64";
    const QString mac = "Godot.app/Contents/MacOS/Godot";
    QTest::newRow("linux: the build's folder") << int(Os::gnuLinux) << false << "Godot_v4.3-stable_linux.x86_64"
                                               << "";
    QTest::newRow("linux: the program") << int(Os::gnuLinux) << false << "Godot_v4.3-stable_linux.x86_64"
                                        << "Godot_v4.3-stable_linux.x86_64";
    QTest::newRow("linux C#: the program's folder")
        << int(Os::gnuLinux) << true << mono << "Godot_v4.3-stable_mono_linux_x86_64";
    QTest::newRow("mac: the bundle") << int(Os::macOS) << false << mac << "Godot.app";
    QTest::newRow("mac: the program") << int(Os::macOS) << false << mac << mac;
}

// A planted link would have the launcher start, and import with, a program from elsewhere.
void TestEngineManager::linkedBuildIsNotInstalled()
{
    QFETCH(int, os);
    QFETCH(bool, mono);
    QFETCH(QString, program);
    QFETCH(QString, linked);
    const EngineSpec spec { "4.3-stable", mono };
    QTemporaryDir outside;
    TestFiles::writeExecutable(outside.filePath(program));
    // For "Godot.app" the link is made at <build folder>/Godot.app and points to Godot.app in the
    // outside folder. For an empty `linked`, the build folder as a whole points to the outside
    // folder.
    const QString linkPath = linked.isEmpty() ? spec.folder() : spec.folder() + '/' + linked;
    // A link can only be made in a folder that exists, and nothing has created the build's folders
    // yet.
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).path()));
    QVERIFY(QFile::link(linked.isEmpty() ? outside.path() : outside.filePath(linked), linkPath));
    // Proves that the program can be reached and run through the link. Without this check a
    // mistake in the setup would also yield "not found", and the test would pass for the wrong
    // reason.
    QVERIFY(QFileInfo(spec.folder() + '/' + program).isExecutable());

    QCOMPARE(EngineManager::binary(spec, { Os(os), Arch::x86_64 }), std::nullopt);
}

// The build folder is a link when the install begins. The install has to put a real folder in its
// place and must neither unpack through the link nor delete what it points to.
void TestEngineManager::installReplacesALinkedBuild()
{
    const QByteArray archive = engineArchive();
    serveRelease(archive);
    QTemporaryDir outside;
    // Stands for a user's file elsewhere. It would vanish if the old build were removed by
    // following the link.
    TestFiles::writeExecutable(outside.filePath("precious"), "precious");
    QVERIFY(QDir().mkpath(LauncherFolder::root() + "/Engine"));
    QVERIFY(QFile::link(outside.path(), EngineSpec(release).folder()));

    const Install result = install();
    QCOMPARE(result.error, QString());
    QCOMPARE(result.program, TestFiles::engineProgram(EngineSpec(release)));
    QVERIFY(!QFileInfo(EngineSpec(release).folder()).isSymLink());
    // Hidden entries are included, so something written into the linked folder under a dotted name
    // would show as well.
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { "precious" });
}

void TestEngineManager::digestFromTheChecksumList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("digest"); // empty: none
    // SHA-512 gives 512 bits, which is 128 hex digits.
    const QByteArray a(128, 'a');
    const QByteArray b(128, 'b');
    const QByteArray name = "Godot_v4.3-stable_linux.x86_64.zip";
    QTest::newRow("two spaces") << a + "  " + name + "\n" << QString(a);
    // An asterisk before the name is how sha512sum marks a file read in binary mode; it must not
    // count as part of the name.
    QTest::newRow("binary mode asterisk") << a + " *" + name + "\n" << QString(a);
    // The digest must come back in lower case, since computed digests are lower case and the two
    // are compared. This line also has no newline at its end.
    QTest::newRow("upper-case digest") << a.toUpper() + "  " + name << QString(a);
    QTest::newRow("standard and C# builds") << b + "  Godot_v4.3-stable_mono_linux_x86_64.zip\n" + a + "  " + name
            + "\n" << QString(a);
    // Digest and name only belong together on one line; parsing the list as a mere run of words
    // would wrongly pair them.
    QTest::newRow("digest alone, then the name alone") << a + "\n" + name + "\n" << QString();
    QTest::newRow("the last of two lines wins") << a + "  " + name + "\n" + b + "  " + name + "\n" << QString(b);
    QTest::newRow("carriage returns") << a + "  " + name + "\r\n" << QString(a);
    // The whole name has to match. Otherwise the digest of a signature file could be taken for
    // that of the archive.
    QTest::newRow("a name that only begins alike") << a + "  " + name + ".sig\n" << QString();
    QTest::newRow("empty list") << QByteArray() << QString();
}

void TestEngineManager::digestFromTheChecksumList()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, digest);
    QCOMPARE(ChecksumList::digestFor(list, "Godot_v4.3-stable_linux.x86_64.zip"),
             digest.isEmpty() ? std::nullopt : std::optional(digest));
}

void TestEngineManager::digestOfFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("abc") << QByteArray("abc");
    // Larger than one read, and not a multiple of it.
    QByteArray large(9 * 1024 * 1024 + 7, Qt::Uninitialized);
    // The pattern repeats only after 251 bytes (0, 31, 62 and so on, with 248 followed by 28). As
    // 251 is odd, chunks of a power-of-two size start at different points in it, so a chunk read
    // twice or out of order changes the digest.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 31 % 251);
    QTest::newRow("several chunks") << large;
}

void TestEngineManager::digestOfFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    TestFiles::write(folder.filePath("file"), content);
    // The expected value is hashed in one piece, independent of how the tested function splits its
    // reads.
    QCOMPARE(EngineManager::sha512(folder.filePath("file")),
             QString(QCryptographicHash::hash(content, QCryptographicHash::Sha512).toHex()));
    // A file that cannot be read is an exception and not an empty digest, which a caller might go
    // on to compare.
    QVERIFY_THROWS_EXCEPTION(PlatformError, EngineManager::sha512(folder.filePath("missing")));
    // Neither waits for a writer nor reads another file than the archive.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here; a plain open would hang the test.
    QVERIFY_THROWS_EXCEPTION(PlatformError, EngineManager::sha512(folder.filePath("fifo")));
    QVERIFY(QFile::link(folder.filePath("file"), folder.filePath("link")));
    // The link's target is a good file that was hashed above, so being a link is the sole reason
    // for the refusal.
    QVERIFY_THROWS_EXCEPTION(PlatformError, EngineManager::sha512(folder.filePath("link")));
}

void TestEngineManager::installsAVerifiedBuild()
{
    const QByteArray archive = engineArchive();
    serveRelease(archive);

    const Install result = install();
    QCOMPARE(result.error, QString());
    QCOMPARE(result.program, TestFiles::engineProgram(EngineSpec(release)));
    QCOMPARE(EngineManager::binary(EngineSpec(release)), result.program);
    QCOMPARE(TestFiles::contentOf(result.program), TestFiles::contentOf(TARVEL_STANDIN));
    // The order is part of the check: the checksum list comes before the archive, and the archive
    // is checked before it is unpacked.
    QCOMPARE(result.statuses,
             (QStringList { "Fetching the official checksums", "Downloading Godot " + release, "Checking the download",
                            "Unpacking the engine" }));
    QCOMPARE(result.log, QStringList { "Checksum (SHA-512) matches the official list." });
    // The last progress report must give the full size, or a progress bar would stop short of its
    // end.
    QCOMPARE(result.lastReceived, archive.size());
    // Only the finished build may be in the folder; a leftover from unpacking, hidden or not,
    // fails the comparison.
    QCOMPARE(QDir(LauncherFolder::root() + "/Engine").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { release });
    QVERIFY(!QFileInfo::exists(DownloadTarget::folder()));
}

void TestEngineManager::installGivesTheProgramItsExecuteBit()
{
    // The archive is built with `executable` false, so the bit found afterwards has to come from
    // the install.
    serveRelease(engineArchive(false));
    const Install result = install();
    QCOMPARE(result.error, QString());
    QVERIFY(QFileInfo(result.program).isExecutable());
}

// Each row breaks the install at a later point: the list, the checksum, the transfer, the
// unpacking, and last the search for the program.
void TestEngineManager::failedInstallLosesNothing_data()
{
    QTest::addColumn<Route>("list");
    QTest::addColumn<Route>("archive");
    QTest::addColumn<QString>("error");
    const QByteArray good = engineArchive();
    const QByteArray goodList = listLine(good, EngineSpec(release).zipName());
    // The append works on a copy, so `good` still matches `goodList`.
    const QByteArray other = QByteArray(good).append("tampered");
    // The digest is right but stands under the mac archive's name. The lookup goes by name, so it
    // must not be used for this archive.
    QTest::newRow("no line for the archive")
        << Route { .body = listLine(good, "Godot_v4.3-stable_macos.universal.zip") } << Route { .body = good }
        << "SetupError: The official checksum list has no entry for " + EngineSpec(release).zipName() + ".";
    QTest::newRow("checksum mismatch")
        << Route { .body = goodList } << Route { .body = other }
        << "SetupError: The engine download did not match its official checksum, so it was thrown away. Please try "
           "again.";
    QTest::newRow("archive missing") << Route { .body = goodList } << Route { .status = 404, .body = "Not Found" }
                                     << "SetupError: The server answered with status 404 for 127.0.0.1.";
    // The server closes the connection after half the bytes, although the list and the archive
    // themselves are fine.
    QTest::newRow("archive cut") << Route { .body = goodList } << Route { .body = good, .closeAfter = good.size() / 2 }
                                 << "PlatformError: Connection closed";
    const QByteArray notZip = "<html>not a zip</html>";
    // The list holds the digest of this very text, so the checksum passes and the error has to
    // come from unpacking. The row below uses the same method to get past unpacking too.
    QTest::newRow("archive that is no zip")
        << Route { .body = listLine(notZip, EngineSpec(release).zipName()) } << Route { .body = notZip }
        << "SetupError: The download is incomplete or damaged, so it was not unpacked. Please try again.";
    QByteArray noProgram;
    {
        // The inner block deletes the temporary folder as soon as the bytes are read.
        QTemporaryDir folder;
        Archives::zipInFolder(folder.filePath("x.zip"), "Godot.app", { { "Contents/Info.plist", "plist" } });
        noProgram = TestFiles::contentOf(folder.filePath("x.zip"));
    }
    QTest::newRow("no program inside")
        << Route { .body = listLine(noProgram, EngineSpec(release).zipName()) } << Route { .body = noProgram }
        << "SetupError: The Godot engine was unpacked but its program was not found inside.";
}

void TestEngineManager::failedInstallLosesNothing()
{
    QFETCH(Route, list);
    QFETCH(Route, archive);
    QFETCH(QString, error);
    const EngineSpec spec(release);
    // Puts an earlier build in place, so that the test can see whether the failed install touched
    // it.
    TestFiles::write(TestFiles::engineProgram(spec), "previous build");
    // In this row the archive passes its checksum and is unpacked before the program is found
    // missing, so the earlier build is not expected to survive. The other rows fail before that
    // point.
    const bool replacesTheBuild = error.contains("program was not found");
    m_server->serve(releases + "SHA512-SUMS.txt", list);
    m_server->serve(releases + zipName(), archive);

    // A cut may be told with the byte counts after "Connection closed".
    const QString outcome = install().error;
    QVERIFY2(outcome.startsWith(error), qPrintable(outcome));
    if (!replacesTheBuild)
        QCOMPARE(TestFiles::filesBelow(spec.folder()).values(), QList<QByteArray> { "previous build" });
    QCOMPARE(TestFiles::downloadFolders(), QStringList());

    // A second attempt with a good release must work, so the failure may leave nothing behind that
    // blocks or spoils the next install.
    serveRelease(engineArchive());
    QCOMPARE(install().error, QString());
    QCOMPARE(TestFiles::contentOf(TestFiles::engineProgram(spec)), TestFiles::contentOf(TARVEL_STANDIN));
}

void TestEngineManager::missingReleaseIsReportedBeforeAnyDownload()
{
    m_server->serve(releases + "SHA512-SUMS.txt", { .status = 404, .body = "Not Found" });
    m_server->serve(releases + zipName(), { .body = engineArchive() });
    const Install result = install();
    // The 404 is reported in terms of the release, unlike the 404 of an archive, which names only
    // the server.
    QCOMPARE(result.error, "SetupError: Godot 4.3-stable was not found on the official download page (status 404).");
    QCOMPARE(m_server->requestCount(releases + zipName()), 0);
    QCOMPARE(result.statuses, QStringList { "Fetching the official checksums" });
    // Not even the launcher's root folder may be created for a release that does not exist.
    QVERIFY(!QFileInfo::exists(LauncherFolder::root()));
}

// A list past 1 MiB is not the official one, even when it names the archive.
void TestEngineManager::oversizedChecksumListIsNotRead()
{
    const QByteArray archive = engineArchive();
    const QByteArray entry = listLine(archive, zipName());
    QByteArray list = entry;
    // Repeats a valid line until the limit is just passed. For Linux x86_64 a line is 165 bytes:
    // 6355 lines make 1,048,575 bytes, one below 1 MiB, and the next brings the list to 1,048,740.
    // As each line is correct, only the size can cause the refusal.
    while (list.size() <= 1024 * 1024)
        list += entry;
    serveRelease(archive, list);

    const Install result = install();
    QCOMPARE(result.error, "SetupError: The official checksum list is larger than expected, so it was not read.");
    // The refusal must come before the archive is asked for.
    QCOMPARE(m_server->requestCount(releases + zipName()), 0);
    QCOMPARE(result.statuses, QStringList { "Fetching the official checksums" });
}

void TestEngineManager::cancelEndsTheInstallAtOnce()
{
    const QByteArray archive = engineArchive();
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = listLine(archive, zipName()) });
    // At this rate about 60,000 bytes have been sent when the cancel comes after 300 ms, so the
    // archive has to be larger than that for the cancel to meet a running transfer.
    m_server->serve(releases + zipName(), { .body = archive, .bytesPerSecond = 200'000 });
    // Fires from the event loop that runs while install() waits. With the manager as context
    // object, the call is dropped if the manager is gone by then.
    QTimer::singleShot(300, m_engines.get(), &EngineManager::cancel);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(install().error, "PlatformError: Operation canceled");
    // Allows one second beyond the 300 ms before the cancel. Waiting for the rest of a slow
    // transfer or for a retry would overrun it.
    QVERIFY2(clock.elapsed() < 1300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(EngineManager::binary(EngineSpec(release)), std::nullopt);
}

// Both rows begin with a cut and a spoilt resume; they differ in whether the third, whole download
// is right.
void TestEngineManager::mismatchAfterAResumeIsFetchedWholeOnceMore_data()
{
    QTest::addColumn<bool>("wholeIsRight");
    QTest::addColumn<QString>("error");
    QTest::newRow("the whole file matches") << true << QString();
    QTest::newRow("the whole file does not match either")
        << false
        << "SetupError: The engine download did not match its official checksum, so it was thrown away. Please try "
           "again.";
}

// The rest that a resume appended came from bytes that are not the official ones, under the same validator.
void TestEngineManager::mismatchAfterAResumeIsFetchedWholeOnceMore()
{
    QFETCH(bool, wholeIsRight);
    QFETCH(QString, error);
    const QByteArray archive = engineArchive();
    QByteArray spoilt = archive;
    // Flips all bits of one byte 100 places before the end. The cut is in the middle, so the bad
    // byte lies in the part the resume fetches and the first half stays correct.
    spoilt[archive.size() - 100] = char(~spoilt[archive.size() - 100]);
    const qint64 cut = archive.size() / 2;
    // The entity tag is the same for each version and ranges are offered, so the client has reason
    // to believe its half file is still current and asks only for the rest.
    const auto version = [](const QByteArray& body, qint64 closeAfter = -1) {
        return Route { .body = body, .closeAfter = closeAfter, .etag = "\"v1\"", .ranges = true };
    };
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = listLine(archive, zipName()) });
    // One answer per request: the right archive cut in half, then the spoilt one for the resume,
    // then the whole file, right or spoilt by row.
    m_server->serveInTurn(releases + zipName(),
                          { version(archive, cut), version(spoilt), version(wholeIsRight ? archive : spoilt) });

    const Install result = install();
    QCOMPARE(result.error, error);
    // Three is also the limit when the whole file is wrong: a mismatch without a resume behind it
    // ends the install instead of starting a further round.
    QCOMPARE(m_server->requestCount(releases + zipName()), 3);
    // The third request asked for the whole file.
    QCOMPARE(m_server->lastRequestHeader(releases + zipName(), "range"), QByteArray());
    QVERIFY(result.log.contains("The resumed download did not match the official checksum; downloading all of it "
                                "again."));
    // Once for the resumed file and once for the whole one; the second download is not exempt from
    // the check.
    QCOMPARE(result.statuses.count("Checking the download"), 2);
    QCOMPARE(EngineManager::binary(EngineSpec(release)).has_value(), wholeIsRight);
    QVERIFY(!QFileInfo::exists(DownloadTarget::folder()));
}

// The check of a resumed archive that will not match is where a new download would begin.
void TestEngineManager::cancelWhileCheckingAResumeAsksForNothingMore()
{
    const QByteArray archive = engineArchive();
    QByteArray spoilt = archive;
    spoilt[archive.size() - 100] = char(~spoilt[archive.size() - 100]);
    const auto version = [](const QByteArray& body, qint64 closeAfter = -1) {
        return Route { .body = body, .closeAfter = closeAfter, .etag = "\"v1\"", .ranges = true };
    };
    m_server->serve(releases + "SHA512-SUMS.txt", { .body = listLine(archive, zipName()) });
    m_server->serveInTurn(releases + zipName(),
                          { version(archive, archive.size() / 2), version(spoilt), version(archive) });
    EngineManager* const engines = m_engines.get();
    // Cancels from inside the status callback, just as the check is announced, so the cancel is
    // already set when the mismatch would lead to another download.
    const StatusCallback cancelWhileChecking = [engines](const QString& status) {
        if (status == "Checking the download")
            engines->cancel();
    };
    const auto outcome = Settle::wait(m_engines->install(
        EngineSpec(release), [](qint64, qint64, double) {}, cancelWhileChecking, [](const QString&) {}));
    // No transfer was running to be aborted, hence this text and not the "Operation canceled" of a
    // cancel during the download.
    QCOMPARE(outcome.error, "Cancelled");
    // The cut download and its resume. The third answer holds the right archive, so a request for
    // it would have led to an installed build.
    QCOMPARE(m_server->requestCount(releases + zipName()), 2);
    QCOMPARE(EngineManager::binary(EngineSpec(release)), std::nullopt);
}

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included here
// as well.
TARVEL_TEST_MAIN(TestEngineManager)
#include "tst_EngineManager.moc"
