/*
 * Builds small trees in temporary directories and checks how paths given relative to a folder are
 * resolved: which spellings are accepted, which sizes come back, and what is refused. A size that
 * can't be had comes back as std::nullopt, while open answers std::nullopt on success and a
 * message on failure, so the same value means opposite things for the two calls. Each test makes
 * its own directories and shares nothing with the others.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "downloads/InsideFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestInsideFolder : public QObject
{
    Q_OBJECT
private slots:
    void plainRelative_data();
    void plainRelative();
    void filesInAnyOrder();
    void neverThroughALink();
    void opensOnlyRegularFiles();
};

void TestInsideFolder::plainRelative_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("plain");
    QTest::newRow("a name") << "a" << true;
    QTest::newRow("nested") << "a/b/c.txt" << true;
    // Dots are judged by whole component: "..b", "c..d" and ".e" only contain them, so a plain
    // search for ".." in the path would fail this row.
    QTest::newRow("dots inside a name") << "a/..b/c..d/.e" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << "/a" << false;
    QTest::newRow("up") << ".." << false;
    // Resolved, this would still lie inside the folder, but a ".." component is refused wherever
    // it leads.
    QTest::newRow("up within") << "a/../b" << false;
    QTest::newRow("up at the end") << "a/.." << false;
    QTest::newRow("here") << "./a" << false;
    QTest::newRow("an empty component") << "a//b" << false;
    QTest::newRow("a trailing slash") << "a/" << false;
}

void TestInsideFolder::plainRelative()
{
    QFETCH(QString, path);
    QFETCH(bool, plain);
    QCOMPARE(InsideFolder::plainRelative(path), plain);
}

// The folders kept open for one path serve the next only as far as both go the same way.
void TestInsideFolder::filesInAnyOrder()
{
    QTemporaryDir top;
    // The last file is empty, so its expected size is 0, which must stay distinct from the
    // std::nullopt of a missing file.
    const QMap<QString, QByteArray> files { { "top.txt", "1" },       { "a/b/c/deep.txt", "22" },
                                            { "a/one.txt", "333" },   { "a/b/two.txt", "4444" },
                                            { "q/r/s.txt", "55555" }, { "a/b/c/x.txt", {} } };
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        TestFiles::write(top.filePath(file.key()), *file);
    InsideFolder folder(top.path());
    // Climbs from a/b/c to a, goes down to a/b, crosses to q/r and returns. The two missing paths
    // come before a repeat of a/one.txt, so a failed lookup must not spoil the next one.
    const QStringList order { "a/b/c/deep.txt", "a/one.txt",      "a/b/two.txt",   "q/r/s.txt",         "top.txt",
                              "a/b/c/x.txt",    "a/b/c/deep.txt", "a/missing.txt", "a/b/missing/x.txt", "a/one.txt" };
    for (const QString& path : order)
        QCOMPARE(folder.fileSize(path), files.contains(path) ? std::optional(files.value(path).size()) : std::nullopt);
}

void TestInsideFolder::neverThroughALink()
{
    QTemporaryDir top;
    QTemporaryDir outside;
    TestFiles::write(outside.filePath("secret.txt"), "secret");
    TestFiles::write(top.filePath("real/file.txt"), "real");
    // One link stands where a folder would be and the other where the file would be, covering a
    // middle and a last component.
    QVERIFY(QFile::link(outside.path(), top.filePath("linked")));
    QVERIFY(QFile::link(outside.filePath("secret.txt"), top.filePath("real/link.txt")));
    InsideFolder folder(top.path());
    QCOMPARE(folder.fileSize("real/file.txt"), 4);
    QCOMPARE(folder.fileSize("linked/secret.txt"), std::nullopt);
    QCOMPARE(folder.fileSize("real/link.txt"), std::nullopt);
    QCOMPARE(folder.fileSize("real/../linked/secret.txt"), std::nullopt);
    QFile file;
    QVERIFY(folder.open(file, "linked/secret.txt").has_value());
    QVERIFY(folder.open(file, "real/link.txt").has_value());
    // A folder that is itself a link holds nothing.
    InsideFolder linked(top.filePath("linked"));
    QCOMPARE(linked.fileSize("secret.txt"), std::nullopt);
}

void TestInsideFolder::opensOnlyRegularFiles()
{
    QTemporaryDir top;
    TestFiles::write(top.filePath("file.txt"), "content");
    QVERIFY(QDir().mkpath(top.filePath("folder")));
    // Mode 0600 lets the owner read the pipe, so a refusal comes from its type and not from its
    // permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(top.filePath("fifo")).constData(), 0600), 0);
    InsideFolder folder(top.path());
    QFile file;
    QCOMPARE(folder.open(file, "file.txt"), std::nullopt);
    QCOMPARE(file.readAll(), "content");
    QFile fifo;
    // Refused at once, never waiting for a writer.
    QCOMPARE(folder.open(fifo, "fifo"), QString("Not a regular file"));
    QFile notAFile;
    QCOMPARE(folder.open(notAFile, "folder"), QString("Not a regular file"));
    QCOMPARE(folder.fileSize("fifo"), std::nullopt);
}

TARVEL_TEST_MAIN(TestInsideFolder)
#include "tst_InsideFolder.moc"
