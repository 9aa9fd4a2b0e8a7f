/*
 * Pins down how a lack of disk space is worded, when it is refused, and what happens when the free
 * space cannot be read. The wording rows are pure text: sizes and paths go into
 * DiskSpace::shortage and no disk is asked. The other two tests use real file systems, the one
 * under the home folder and a link that cannot be resolved. The rows take home and launcher root
 * from the running system, so the expected sentences are put together at run time.
 */
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "base/SetupError.h"
#include "downloads/DiskSpace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

class TestDiskSpace : public QObject
{
    Q_OBJECT
private slots:
    void sentenceNamesTheFolderTheUserKnows_data();
    void sentenceNamesTheFolderTheUserKnows();
    void requireRefusesMoreThanIsFree();
    void diskThatCannotBeExaminedIsNotChecked();
};

void TestDiskSpace::sentenceNamesTheFolderTheUserKnows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("needed"); // -1: not known
    QTest::addColumn<qint64>("free"); // -1: not known
    QTest::addColumn<bool>("lowerBound");
    QTest::addColumn<QString>("sentence");
    const QString home = QDir::homePath();
    const QString root = LauncherFolder::root();
    // The next line cuts the home path off by its length alone, which gives a right result only
    // while the root lies below home.
    QVERIFY(root.startsWith(home + '/'));
    // With a home of /home/u and a root of /home/u/x, mid() leaves /x and the sentence shows ~/x.
    const QString rootShown = "~" + root.mid(home.size());
    const qint64 needed = 1'200'000'000;
    const qint64 free = 300'000'000;
    QTest::newRow("inside the launcher folder")
        << root + "/Downloads/0123-main.zip.part" << needed << free << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("the launcher folder itself")
        << root << needed << free << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("only a lower bound known")
        << root + "/Engine/.staging-1" << needed << free << true
        << "Not enough free disk space: more than 1.2 GB needed, 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("elsewhere in the home folder")
        << home + "/Games/x" << needed << free << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of ~/Games/x.";
    // Home's text is also a prefix of this path, so the shortening has to stop at a whole path
    // component: /home/u-other/x must not turn into ~-other/x.
    QTest::newRow("a folder named like the home, beside it")
        << home + "-other/x" << needed << free << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of " + home + "-other/x.";
    QTest::newRow("outside the home folder")
        << "/var/tmp/x" << needed << free << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of /var/tmp/x.";
    QTest::newRow("what is needed not known")
        << root + "/Game/.staging-1" << qint64(-1) << free << false
        << "Not enough free disk space: 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("what is free not known")
        << root + "/Game/.staging-1" << needed << qint64(-1) << false
        << "Not enough free disk space: 1.2 GB needed on the disk of " + rootShown + ".";
    QTest::newRow("neither known") << root + "/Game/.staging-1" << qint64(-1) << qint64(-1) << false
                                   << "Not enough free disk space on the disk of " + rootShown + ".";
}

void TestDiskSpace::sentenceNamesTheFolderTheUserKnows()
{
    QFETCH(QString, path);
    QFETCH(qint64, needed);
    QFETCH(qint64, free);
    QFETCH(bool, lowerBound);
    QFETCH(QString, sentence);
    // A data column carries a plain number, so a negative one stands for the empty optional that
    // shortage() takes as not known.
    const auto known = [](qint64 bytes) { return bytes < 0 ? std::nullopt : std::optional(bytes); };
    QCOMPARE(DiskSpace::shortage(known(needed), known(free), path, lowerBound), sentence);
}

void TestDiskSpace::requireRefusesMoreThanIsFree()
{
    const QString folder = QDir::homePath();
    const std::optional<qint64> free = DiskSpace::freeBytes(folder);
    // Checked before the value is read below; a failed QVERIFY leaves the test here, so an empty
    // optional is never dereferenced.
    QVERIFY(free && *free > 0);
    // Half and a billion bytes over leave wide margins, because other programs may change the free
    // space between the measurement and these calls.
    DiskSpace::require(*free / 2, folder);
    QVERIFY_THROWS_EXCEPTION(SetupError, DiskSpace::require(*free + 1'000'000'000, folder));
    // A folder that does not exist yet is judged by the disk it would be made on.
    QVERIFY(DiskSpace::freeBytes(folder + "/not/made/yet").value_or(0) > 0);
}

// Where nothing can tell the room left, nothing is refused and no number is made up.
void TestDiskSpace::diskThatCannotBeExaminedIsNotChecked()
{
    QTemporaryDir folder;
    // A link to itself: no file system can be asked about it.
    const QString loop = folder.filePath("loop");
    // The target is the link's own path, so following it never arrives anywhere and the system
    // reports an error instead of a file system.
    QVERIFY(QFile::link(loop, loop));
    QCOMPARE(DiskSpace::freeBytes(loop), std::nullopt);
    // No disk has this much room, so coming back without an exception shows that the check was
    // skipped, not passed.
    DiskSpace::require(std::numeric_limits<qint64>::max(), loop);
}

TARVEL_TEST_MAIN(TestDiskSpace)
#include "tst_DiskSpace.moc"
