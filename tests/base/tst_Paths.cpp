/*
 * Measures folders and works out data folders, comparing the results with the system's own tools
 * or with fixed paths. The size tests fill temporary folders and check Paths::folderSize against
 * find and ls, so they do not assume a block size. The root tests change XDG_DATA_HOME for the
 * whole process, and cleanup() puts it back. The fallback test passes the reported folder, the
 * home folder and the host as arguments and leaves the environment alone.
 */
#include "RealStandardPaths.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using FileSizes = QMap<QString, qint64>;

namespace {

void writeFile(const QString& path, qint64 size)
{
    TestFiles::write(path, QByteArray(size, 'x'));
}

// The allocated size of everything below the folder except folders themselves, as `ls -s` reports it
// for each entry that `find` lists without following links.
qint64 allocatedSizeByLs(const QString& folder)
{
    QProcess find;
    find.start("find", { folder, "-mindepth", "1", "!", "-type", "d", "-exec", "ls", "-skd", "{}", "+" });
    if (!find.waitForFinished() || find.exitCode() != 0)
        qFatal("find failed on %s", qPrintable(folder));
    qint64 kibibytes = 0;
    // A line such as "8 /tmp/f/a.bin" adds 8, and the empty piece after the last newline adds 0.
    // The -k option makes the unit a kibibyte, and -d keeps ls from listing the folder a link
    // points to.
    for (const QByteArray& line : find.readAllStandardOutput().split('\n'))
        kibibytes += line.trimmed().split(' ').first().toLongLong();
    return kibibytes * 1024;
}

} // namespace

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and data row, even when a check failed, so a changed variable does not
    // reach the next one.
    void cleanup() { qputenv("XDG_DATA_HOME", m_dataHome); }

    void missingOrEmptyFolderHasNoSize_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }
    void missingOrEmptyFolderHasNoSize()
    {
        QFETCH(bool, create);
        QTemporaryDir scratch;
        const QString folder = scratch.filePath("folder");
        if (create)
            QVERIFY(QDir().mkdir(folder));
        QCOMPARE(Paths::folderSize(folder), 0);
    }

    // No size is a multiple of 512, so a sum of logical sizes can never match the allocated size.
    void filesCountTheirAllocatedSize_data()
    {
        // With 4 KiB blocks, for example, 5000 bytes take two blocks or 8192 bytes, so a sum of
        // lengths would give 5000 and fail.
        QTest::addColumn<FileSizes>("files");
        QTest::newRow("one file") << FileSizes { { "a.bin", 5000 } };
        QTest::newRow("nested folders") << FileSizes { { "x/y/z.bin", 10001 }, { "x/w.bin", 1 }, { "v.bin", 70001 } };
        QTest::newRow("hidden file") << FileSizes { { ".hidden", 70001 } };
        QTest::newRow("file in hidden folder") << FileSizes { { ".cache/data.bin", 3000 } };
    }
    void filesCountTheirAllocatedSize()
    {
        QFETCH(FileSizes, files);
        QTemporaryDir folder;
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            writeFile(folder.filePath(file.key()), file.value());

        const qint64 size = Paths::folderSize(folder.path());
        // Two zeros would compare equal, so an empty result is ruled out first.
        QVERIFY(size > 0);
        QCOMPARE(size, allocatedSizeByLs(folder.path()));
    }

    void symbolicLinksAreNotFollowed()
    {
        constexpr qint64 big = 8 * 1024 * 1024;
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath("big/big.bin"), big);
        QTemporaryDir folder;
        writeFile(folder.filePath("small.bin"), 100);
        // A link to a file, one to a folder and one to nothing: each counts only for what the link
        // itself takes up.
        QVERIFY(QFile::link(elsewhere.filePath("big/big.bin"), folder.filePath("to-file")));
        QVERIFY(QFile::link(elsewhere.filePath("big"), folder.filePath("to-folder")));
        QVERIFY(QFile::link(elsewhere.filePath("missing"), folder.filePath("dangling")));

        const qint64 size = Paths::folderSize(folder.path());
        QVERIFY(size < big);
        QCOMPARE(size, allocatedSizeByLs(folder.path()));
    }

    void sparseFileCountsItsAllocatedSize()
    {
        constexpr qint64 length = 64 * 1024 * 1024;
        QTemporaryDir folder;
        QFile sparse(folder.filePath("sparse.bin"));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // Growing the file without writing can leave a hole; the write then fills only the first
        // 4096 bytes, as the position is still at the start.
        QVERIFY(sparse.resize(length));
        QCOMPARE(sparse.write(QByteArray(4096, 'x')), 4096);
        // Flushes Qt's buffer, so the data has reached the file when the sizes are taken.
        sparse.close();
        const qint64 allocated = allocatedSizeByLs(folder.path());
        // Where holes are filled, allocated and logical size agree and the comparison would prove
        // nothing.
        if (allocated >= length)
            QSKIP("this file system does not keep holes in files");

        QCOMPARE(Paths::folderSize(folder.path()), allocated);
    }

    void rootFollowsAnAbsoluteDataHome()
    {
#ifndef Q_OS_LINUX
        QSKIP("the XDG folders are read on Linux only");
#endif
        const RealStandardPaths realPaths;
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        QCOMPARE(LauncherFolder::root(), dataHome.path() + "/Tarvel");
        // Working out the path must not create the folder.
        QVERIFY(!QFileInfo::exists(LauncherFolder::root()));
    }

    void rootIgnoresARelativeOrMissingDataHome_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::newRow("relative") << QByteArray("relative/share");
        // A null array tells the test to remove the variable instead of setting it.
        QTest::newRow("unset") << QByteArray();
    }
    void rootIgnoresARelativeOrMissingDataHome()
    {
        QFETCH(QByteArray, dataHome);
#ifndef Q_OS_LINUX
        QSKIP("the XDG folders are read on Linux only");
#endif
        const RealStandardPaths realPaths;
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        // Both rows end at the same default below the home folder: a relative path is not resolved
        // against the working directory.
        QCOMPARE(LauncherFolder::root(), qEnvironmentVariable("HOME") + "/.local/share/Tarvel");
    }

    void userDataFolderFallsBackToTheHostsUsualPlace_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<HostPlatform::Os>("os");
        QTest::addColumn<QString>("expected");
        QTest::newRow("macOS, none reported")
            << QString() << HostPlatform::Os::macOS << "/Users/ann/Library/Application Support";
        QTest::newRow("macOS, reported") << "/Volumes/Data/Support" << HostPlatform::Os::macOS
                                         << "/Volumes/Data/Support";
        QTest::newRow("Linux, none reported") << QString() << HostPlatform::Os::gnuLinux << "/Users/ann/.local/share";
        QTest::newRow("Linux, relative") << "data" << HostPlatform::Os::gnuLinux << "/Users/ann/.local/share";
        QTest::newRow("Linux, reported") << "/srv/ann/data/" << HostPlatform::Os::gnuLinux << "/srv/ann/data";
    }
    void userDataFolderFallsBackToTheHostsUsualPlace()
    {
        QFETCH(QString, reported);
        QFETCH(HostPlatform::Os, os);
        QFETCH(QString, expected);
        // The host is an argument, so the rules of both systems are checked on whichever one runs
        // the test.
        QCOMPARE(Paths::userDataFolder(reported, "/Users/ann", { os, HostPlatform::Arch::arm64 }), expected);
    }

private:
    // Read when the test object is made, before a test can change the variable.
    const QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
};

TARVEL_TEST_MAIN(TestPaths)
#include "tst_Paths.moc"
