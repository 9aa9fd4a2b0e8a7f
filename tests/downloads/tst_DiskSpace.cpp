#include "TestMain.h"
#include "downloads/DiskSpace.h"
#include "downloads/Paths.h"
#include "processes/SetupError.h"

#include <QDir>

class TestDiskSpace : public QObject
{
    Q_OBJECT
private slots:
    void sentenceNamesTheFolderTheUserKnows_data();
    void sentenceNamesTheFolderTheUserKnows();
    void requireRefusesMoreThanIsFree();
};

void TestDiskSpace::sentenceNamesTheFolderTheUserKnows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("lowerBound");
    QTest::addColumn<QString>("sentence");
    const QString home = QDir::homePath();
    const QString root = Paths::root();
    QVERIFY(root.startsWith(home + '/'));
    const QString rootShown = "~" + root.mid(home.size());
    QTest::newRow("inside the launcher folder")
        << root + "/Downloads/0123-main.zip.part" << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("the launcher folder itself")
        << root << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("only a lower bound known")
        << root + "/Engine/.staging-1" << true
        << "Not enough free disk space: more than 1.2 GB needed, 300.0 MB free on the disk of " + rootShown + ".";
    QTest::newRow("elsewhere in the home folder")
        << home + "/Games/x" << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of ~/Games/x.";
    QTest::newRow("a folder named like the home, beside it")
        << home + "-other/x" << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of " + home + "-other/x.";
    QTest::newRow("outside the home folder")
        << "/var/tmp/x" << false
        << "Not enough free disk space: 1.2 GB needed, 300.0 MB free on the disk of /var/tmp/x.";
}

void TestDiskSpace::sentenceNamesTheFolderTheUserKnows()
{
    QFETCH(QString, path);
    QFETCH(bool, lowerBound);
    QFETCH(QString, sentence);
    QCOMPARE(DiskSpace::shortage(1'200'000'000, 300'000'000, path, lowerBound), sentence);
}

void TestDiskSpace::requireRefusesMoreThanIsFree()
{
    const QString folder = QDir::homePath();
    const qint64 free = DiskSpace::freeBytes(folder);
    QVERIFY(free > 0);
    DiskSpace::require(free / 2, folder);
    QVERIFY_THROWS_EXCEPTION(SetupError, DiskSpace::require(free + 1'000'000'000, folder));
    // A folder that does not exist yet is judged by the disk it would be made on.
    QVERIFY(DiskSpace::freeBytes(folder + "/not/made/yet") > 0);
}

TARVEL_TEST_MAIN(TestDiskSpace)
#include "tst_DiskSpace.moc"
