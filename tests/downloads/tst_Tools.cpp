/*
 * Unpacks zip archives end to end and compares how each attempt ended, and what lies on disk
 * afterwards, with what was expected. The usual path is that a helper writes an archive into one
 * temporary folder, unzipOutcome() waits for Tools::unzip() on a destination elsewhere, and an
 * empty string means success. Failures are compared as text with the kind of error in front. Tests
 * of hostile archives put the destination inside a sandbox, so that anything written beside it
 * shows up. Two tests use a small disk to run out of room, and cleanup() puts the locale back
 * between tests.
 */
#include "Archives.h"
#include "Settle.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/ByteCount.h"
#include "downloads/DiskSpace.h"
#include "downloads/Tools.h"
#include "downloads/ZipDirectory.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using Environment = QList<QPair<QString, QString>>;
// Writes a hostile or damaged archive; given a folder outside the destination that the archive may aim at.
using ArchiveMaker = std::function<void(const QString& zip, const QString& outside)>;

namespace {

// How the unpacking ended: empty when it succeeded, else the kind of error and its text.
QString unzipOutcome(const QString& archive, const QString& destination)
{
    return Settle::wait(Tools::unzip(archive, destination));
}

// What bsdtar does with a hostile archive is not what ditto does.
bool unzipsWithBsdtar()
{
    return HostPlatform::current().os == HostPlatform::Os::gnuLinux;
}

QString bsdtarFailure(int status)
{
    // The kind of error stands in front because unzipOutcome() reports it that way;
    // Tools::unzipFailure() gives the sentence alone.
    return QString("SetupError: Unzipping failed (bsdtar exit code %1). The download may be damaged.").arg(status);
}

// The exit status of bsdtar itself, run directly on the archive under the given locale.
int bsdtarStatus(const QString& archive, const QString& locale)
{
    // What is unpacked here goes with the folder when the function returns; only the exit status
    // is of interest.
    const QTemporaryDir scratch;
    return Archives::runBsdtar({ "-x", "-f", archive, "-C", scratch.path() }, locale);
}

// Everything below `folder` that is not `inside` or below it; links are listed, not entered.
QStringList entriesNotWithin(const QString& folder, const QString& inside)
{
    QStringList found;
    // Hidden and System bring in dot files and dangling links, which a stray entry may well be.
    // Without FollowSymlinks the walk does not go through a link to a folder.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // The slash keeps a neighbour with a longer name in the list: with `inside` as
        // "/s/destination", "/s/destination/a" is left out while "/s/destination2" is found.
        if (path != inside && !path.startsWith(inside + '/'))
            found << path;
    }
    return found;
}

// A file that cannot be opened yields a marker instead of empty bytes, so it is not mistaken for
// an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Gives the same bytes for the same size on each call, so a test can build the expected content
// afresh instead of keeping it. Each byte is bits 13 to 20 of the position times a large odd
// constant: position 0 gives 0, position 1 gives 187, since 2654435761 >> 13 is 324027 and its low
// eight bits are 187.
QByteArray noise(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 at = 0; at < size; ++at)
        bytes[at] = char((at * 2654435761U) >> 13);
    return bytes;
}

// Incompressible bytes, stored as they are: unpacking writes as much as the archive holds.
void storedNoiseArchive(const QString& zip, qint64 size)
{
    // The staged folder is needed only until bsdtar has read it. "top" is packed along with its
    // file, so it counts as an entry when the room is worked out.
    QTemporaryDir staged;
    TestFiles::write(staged.filePath("top/noise.bin"), noise(size));
    if (Archives::runBsdtar(
            { "--format", "zip", "--options", "zip:compression=store", "-cf", zip, "-C", staged.path(), "top" })
        != 0)
        qFatal("cannot write %s", qPrintable(zip));
}

// Expects a path below the home folder: it cuts as many characters as the home path has, without
// comparing them. With "/home/me" as home, "/home/me/sandbox-x/destination" becomes
// "~/sandbox-x/destination".
QString homeShown(const QString& path)
{
    return "~" + path.mid(QDir::homePath().size());
}

} // namespace

class TestTools : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each test and each data row, also when a check has failed, so a
    // changed LC_ALL does not reach the next one. Null means that the variable was not set, which
    // differs from set but empty.
    void cleanup()
    {
        if (m_locale.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", m_locale);
    }

    // QTest runs commandFollowsTheHost() once per row of this table. Both rows can be checked on
    // one machine, because the command is only built and compared, not run. The archive path with
    // a space stays a single argument, without quotes.
    void commandFollowsTheHost_data()
    {
        QTest::addColumn<HostPlatform::Os>("os");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QString>("failure");
        QTest::newRow("macOS") << HostPlatform::Os::macOS << "/usr/bin/ditto"
                               << QStringList { "-x", "-k", "/tmp/my downloads/game.zip", "/Users/ann/Game" }
                               << Environment {}
                               << "Unzipping failed (ditto exit code 9). The download may be damaged.";
        QTest::newRow("Linux") << HostPlatform::Os::gnuLinux << "/usr/bin/bsdtar"
                               << QStringList { "-x", "-f", "/tmp/my downloads/game.zip", "-C", "/Users/ann/Game" }
                               << Environment { { "LC_ALL", "C.UTF-8" } }
                               << "Unzipping failed (bsdtar exit code 9). The download may be damaged.";
    }
    void commandFollowsTheHost()
    {
        QFETCH(HostPlatform::Os, os);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // The alias serves the macro: QPair<QString, QString> has a comma, which the preprocessor
        // would take for the end of an argument.
        QFETCH(Environment, environment);
        QFETCH(QString, failure);
        const HostPlatform platform { os, HostPlatform::Arch::arm64 };
        // Braces do not shield commas from the preprocessor either, hence the parentheses around
        // the expected command.
        QCOMPARE(Tools::unzipCommand(platform, "/tmp/my downloads/game.zip", "/Users/ann/Game"),
                 (Tools::UnzipCommand { program, arguments, environment }));
        QCOMPARE(Tools::unzipFailure(platform, 9), failure);
    }

    // The destination is three levels below a folder that exists, so unpacking has to create
    // "not", "yet" and "there" itself.
    void createsTheDestinationWithItsParents()
    {
        QTemporaryDir archives, sandbox;
        const QString zip = archives.filePath("game.zip");
        Archives::gameArchive(zip, "godot-tarvel", { { "project.godot", "config_version=5\n" } });
        const QString destination = sandbox.filePath("not/yet/there");

        QCOMPARE(unzipOutcome(zip, destination), QString());
        QCOMPARE(contentOf(destination + "/godot-tarvel-main/project.godot"), "config_version=5\n");
    }

    // The entry sits at the top of the archive, with no folder around it, so it lands directly in
    // the destination.
    void unpacksAZip64Archive()
    {
        QTemporaryDir archives, destination;
        const QString zip = archives.filePath("game.zip");
        Archives::zip64Archive(zip, "noise.bin", noise(100'000));

        QCOMPARE(unzipOutcome(zip, destination.path()), QString());
        QCOMPARE(contentOf(destination.filePath("noise.bin")), noise(100'000));
    }

    // Unpacking merges into a folder that already has files: of the three old ones only the one
    // with a counterpart in the archive may change. "top/kept.txt" shows that an existing folder
    // is not swapped as a whole for the archive's.
    void keepsFilesTheArchiveDoesNotReplace()
    {
        QTemporaryDir archives, destination;
        const QString zip = archives.filePath("game.zip");
        Archives::zipInFolder(zip, "top", { { "replaced.txt", "new" }, { "added.txt", "added" } });
        TestFiles::write(destination.filePath("kept.txt"), "old");
        TestFiles::write(destination.filePath("top/replaced.txt"), "old");
        TestFiles::write(destination.filePath("top/kept.txt"), "old");

        QCOMPARE(unzipOutcome(zip, destination.path()), QString());
        QCOMPARE(contentOf(destination.filePath("kept.txt")), "old");
        QCOMPARE(contentOf(destination.filePath("top/kept.txt")), "old");
        QCOMPARE(contentOf(destination.filePath("top/replaced.txt")), "new");
        QCOMPARE(contentOf(destination.filePath("top/added.txt")), "added");
    }

    // Shows that unzip() chooses the tool's locale itself instead of passing on that of this
    // process, which is set to C here.
    void unpacksNonAsciiNamesUnderTheCLocale()
    {
        QTemporaryDir archives, destination;
        const QString zip = archives.filePath("game.zip");
        const QString name = QString::fromUtf8("Schneemann ☃ – Größe.txt");
        Archives::zipInFolder(zip, "top", { { name, "snow" } });
        qputenv("LC_ALL", "C");
        // The plain tool has to fail first; if it managed the name under C, the success below
        // would prove nothing.
        QVERIFY2(bsdtarStatus(zip, "C") != 0, "bsdtar no longer needs a UTF-8 locale for such names");

        QCOMPARE(unzipOutcome(zip, destination.path()), QString());
        QCOMPARE(contentOf(destination.filePath("top/" + name)), "snow");
    }

    // Permissions are recorded with the entry, apart from its content, so the bit and the bytes
    // are checked separately.
    void keepsTheEnginesExecuteBit()
    {
        QTemporaryDir archives, destination;
        const QString zip = archives.filePath("godot.zip");
        Archives::engineArchive(zip, "4.3-stable");

        QCOMPARE(unzipOutcome(zip, destination.path()), QString());
        const QString engine = destination.filePath("Godot_v4.3-stable_linux.x86_64");
        QVERIFY(QFileInfo(engine).isExecutable());
        QCOMPARE(contentOf(engine), contentOf(TARVEL_STANDIN));
    }

    // Later tests verify engine downloads against this list, so it must be what sha512sum itself accepts.
    void engineArchiveMatchesItsChecksumList()
    {
#ifndef Q_OS_LINUX
        QSKIP("sha512sum is a Linux tool");
#endif
        QTemporaryDir archives;
        const QString zip = archives.filePath(Archives::linuxEngineName("4.3-stable") + ".zip");
        Archives::engineArchive(zip, "4.3-stable");
        TestFiles::write(archives.filePath("SHA512-SUMS.txt"), Archives::checksumList({ zip }));
        QProcess check;
        // The list names the archive without its folder, so sha512sum has to run where the archive
        // lies.
        check.setWorkingDirectory(archives.path());
        // --strict turns a badly formed line into a failure; by default sha512sum only warns about
        // it.
        check.start("sha512sum", { "--check", "--strict", "SHA512-SUMS.txt" });
        QVERIFY(check.waitForFinished());
        QCOMPARE(check.exitCode(), 0);
        // One line per file is printed, so the exact output shows that the list named this archive
        // and no other.
        QCOMPARE(check.readAllStandardOutput(), (QFileInfo(zip).fileName() + ": OK\n").toUtf8());
    }

    // bsdtar drops the leading "/", so such an entry ends up below the destination.
    void absoluteEntryLandsInsideTheDestination()
    {
        if (!unzipsWithBsdtar())
            QSKIP("the expectations are those of bsdtar");
        QTemporaryDir archives, sandbox;
        const QString zip = archives.filePath("game.zip");
        const QString outside = sandbox.filePath("outside");
        const QString destination = sandbox.filePath("destination");
        QVERIFY(QDir().mkdir(outside));
        Archives::zipWithEntryNamed(zip, outside + "/file", "absolute");

        QCOMPARE(unzipOutcome(zip, destination), QString());
        // The whole path is rebuilt below the destination: an entry "/s/outside/file" becomes
        // "/s/destination/s/outside/file".
        QCOMPARE(contentOf(destination + outside + "/file"), "absolute");
        // The folder `outside` itself is expected in the list, but nothing in it.
        QCOMPARE(entriesNotWithin(sandbox.path(), destination), QStringList { outside });
    }

    // Each row stores a function instead of an archive, because the paths exist only once the test
    // has made its temporary folders. Makers that aim at nothing outside ignore the second
    // argument.
    void rejectedArchiveFailsWithTheToolsStatus_data()
    {
        QTest::addColumn<ArchiveMaker>("makeArchive");
        QTest::newRow("not a zip") << ArchiveMaker([](const QString& zip, const QString&) {
            TestFiles::write(zip, "This is a web page, not a zip archive.\n");
        });
        // The archive's one entry is 200 kB of poorly compressible text, so a cut halfway lies inside that entry's
        // data. A cut that only loses the central directory at the end would be accepted by bsdtar.
        QTest::newRow("cut inside an entry") << ArchiveMaker([](const QString& zip, const QString&) {
            QByteArray numbers;
            // Stepping through the remainders avoids repeated lines: 0, 7919, 15838 and so on,
            // until n = 13 wraps to 2944 (102947 - 100003). A line has at least two bytes, so n
            // ends at 100,000 or below and the product fits in an int.
            for (int n = 0; numbers.size() < 200'000; ++n)
                numbers += QByteArray::number(n * 7919 % 100'003) + '\n';
            const QString whole = zip + ".whole";
            Archives::zipInFolder(whole, "top", { { "numbers.txt", numbers } });
            Archives::writeTruncatedCopy(whole, zip, QFileInfo(whole).size() / 2);
            QFile::remove(whole);
        });
        QTest::newRow("entry in the parent folder")
            << ArchiveMaker([](const QString& zip, const QString&) { Archives::zipWithEntryNamed(zip, "../evil"); });
        QTest::newRow("entry through a symbolic link") << ArchiveMaker([](const QString& zip, const QString& outside) {
            Archives::zipWithEntryThroughSymlink(zip, "link", outside, "planted");
        });
    }
    void rejectedArchiveFailsWithTheToolsStatus()
    {
        if (!unzipsWithBsdtar())
            QSKIP("the expectations are those of bsdtar");
        QFETCH(ArchiveMaker, makeArchive);
        QTemporaryDir archives, sandbox;
        const QString zip = archives.filePath("game.zip");
        const QString outside = sandbox.filePath("outside");
        const QString destination = sandbox.filePath("destination");
        QVERIFY(QDir().mkdir(outside));
        makeArchive(zip, outside);
        // The expected status comes from the tool itself, so the test does not depend on the
        // number it uses. This run precedes the look at `outside`, so a file it planted there
        // would be found as well.
        const int status = bsdtarStatus(zip, "C.UTF-8");
        QVERIFY(status != 0);

        QCOMPARE(unzipOutcome(zip, destination), bsdtarFailure(status));
        // The test leaves open what remains in the destination; only what lies beside it counts.
        QCOMPARE(entriesNotWithin(sandbox.path(), destination), QStringList { outside });
    }

    void uncreatableDestinationIsAPlatformError()
    {
        QTemporaryDir archives, sandbox;
        const QString zip = archives.filePath("game.zip");
        Archives::gameArchive(zip, "godot-tarvel", { { "project.godot", "" } });
        TestFiles::write(sandbox.filePath("file"), "a file, not a folder");
        // A regular file stands where the parent folder would be, so the destination cannot be
        // created.
        const QString destination = sandbox.filePath("file/destination");

        const QString outcome = unzipOutcome(zip, destination);
        QVERIFY2(outcome.startsWith("PlatformError: ") && outcome.contains(destination), qPrintable(outcome));
    }

    // 490 blocks are 2,007,040 bytes and 489 are 2,002,944. The ZIP64 archive has its file at the
    // top, without a folder, hence one block less. Both exceed the 1 MiB disk of the test.
    void unpackingNeedsRoomForTheEntries_data()
    {
        QTest::addColumn<std::function<void(const QString&)>>("makeArchive");
        QTest::addColumn<qint64>("needed");
        // 2,000,000 bytes take 489 blocks of 4 KiB; the folder "top" one more.
        QTest::newRow("classic sizes") << std::function<void(const QString&)>([](const QString& zip) {
            storedNoiseArchive(zip, 2'000'000);
        }) << qint64(490 * 4096);
        QTest::newRow("ZIP64 sizes") << std::function<void(const QString&)>([](const QString& zip) {
            Archives::zip64Archive(zip, "noise.bin", noise(2'000'000));
        }) << qint64(489 * 4096);
    }

    void unpackingNeedsRoomForTheEntries()
    {
        QFETCH(std::function<void(const QString&)>, makeArchive);
        QFETCH(qint64, needed);
        // The archive is itself larger than the small disk, so it gets a folder of its own. The
        // sandbox lies below home because the expected message shows its path with "~".
        const QTemporaryDir archives(QDir::homePath() + "/archives-XXXXXX");
        const QTemporaryDir sandbox(QDir::homePath() + "/sandbox-XXXXXX");
        // Declared after the sandbox, so it is destroyed first, before that folder is removed.
        const SmallDisk disk(sandbox.path(), 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString zip = archives.filePath("game.zip");
        makeArchive(zip);
        const qint64 free = DiskSpace::freeBytes(sandbox.path()).value();

        QCOMPARE(unzipOutcome(zip, sandbox.filePath("destination")),
                 "SetupError: Not enough free disk space: " + ByteCount::format(needed) + " needed, "
                     + ByteCount::format(free) + " free on the disk of " + homeShown(sandbox.filePath("destination"))
                     + ".");
        // Not even the destination folder may be left behind by the refusal.
        QCOMPARE(QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The disk fills up while the tool writes: what it wrote goes, and the sentence says so.
    void diskThatFillsUpWhileUnpacking()
    {
        const QTemporaryDir archives(QDir::homePath() + "/archives-XXXXXX");
        const QTemporaryDir sandbox(QDir::homePath() + "/sandbox-XXXXXX");
        const SmallDisk disk(sandbox.path(), 8 * 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString zip = archives.filePath("game.zip");
        // 4,000,000 bytes take 977 blocks, with the folder 978, or 4,005,888 bytes. That is less
        // than the disk's 8,388,608, so lack of room does not show before the filler arrives.
        storedNoiseArchive(zip, 4'000'000);
        const QString destination = sandbox.filePath("destination");
        // Once the room was checked and the tool started, something else takes the rest of the disk.
        QTimer::singleShot(0, [&disk] { disk.fill("filler"); });

        // The zero timer fires only once an event loop runs, here while the outcome is awaited.
        const QString outcome = unzipOutcome(zip, destination);
        // The figure needed is fixed by the archive; the free one depends on the moment it is
        // taken, so it is not compared.
        QVERIFY2(outcome.startsWith("SetupError: Not enough free disk space: "
                                    + ByteCount::format(*ZipDirectory::unpackedSize(zip)) + " needed, "),
                 qPrintable(outcome));
        QVERIFY(!QFileInfo::exists(destination));
        // Success here shows that the filler was really written, and that the clean-up took the
        // destination without touching its neighbour.
        QVERIFY(QFile::remove(sandbox.filePath("filler")));
    }

private:
    // Read when the test object is made, before a test can change the variable.
    const QByteArray m_locale = qgetenv("LC_ALL");
};

TARVEL_TEST_MAIN(TestTools)
#include "tst_Tools.moc"
