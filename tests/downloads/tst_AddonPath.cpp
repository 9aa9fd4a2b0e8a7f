/*
 * Tests which addon paths are accepted as lying inside a game folder. Each row gives a relative
 * path and the expected verdict, and the test builds a fresh sandbox with a game folder, a sibling
 * folder outside it and links to inside, outside and nowhere. Accepted paths must come back as the
 * cleaned absolute path.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "downloads/AddonPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestAddonPath : public QObject
{
    Q_OBJECT
private slots:
    void onlyPathsThatStayInsideTheGame_data();
    void onlyPathsThatStayInsideTheGame();
};

void TestAddonPath::onlyPathsThatStayInsideTheGame_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "addons/dialogue" << true;
    QTest::newRow("with a dot component") << "addons/./dialogue" << true;
    // The result keeps the link's name: the target is compared with the cleaned path, not with the
    // folder the link leads to.
    QTest::newRow("through a link inside the game") << "inner-link/dialogue" << true;
    QTest::newRow("a dangling link at the very end") << "addons/dangling" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("the game folder itself") << "." << false;
    QTest::newRow("absolute") << "/etc" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent inside") << "addons/../../outside" << false;
    // It would clean up to addons/dialogue, which is accepted above, so ".." has to be looked for
    // before the path is cleaned.
    QTest::newRow("parent that comes back") << "addons/../addons/dialogue" << false;
    QTest::newRow("through a link to outside") << "outer-link/dialogue" << false;
    QTest::newRow("a link to outside at the very end") << "addons/escape" << false;
    // The same link is accepted as the last component, but nothing may lie beneath it.
    QTest::newRow("through a dangling link") << "addons/dangling/deeper" << false;
}

void TestAddonPath::onlyPathsThatStayInsideTheGame()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QTemporaryDir sandbox;
    const QString game = sandbox.filePath("game");
    const QString outside = sandbox.filePath("outside");
    TestFiles::write(game + "/project.godot");
    TestFiles::write(outside + "/keep.txt", "keep");
    // The dialogue folders are never made, so a path need not exist yet to be accepted.
    QDir().mkpath(game + "/addons");
    QDir().mkpath(game + "/inner");
    QVERIFY(QFile::link(game + "/inner", game + "/inner-link"));
    QVERIFY(QFile::link(outside, game + "/outer-link"));
    QVERIFY(QFile::link(outside, game + "/addons/escape"));
    QVERIFY(QFile::link(sandbox.filePath("nowhere"), game + "/addons/dangling"));

    const std::optional<QString> target = AddonPath::confined(game, path);
    QCOMPARE(target.has_value(), accepted);
    if (accepted)
        QCOMPARE(*target, QDir::cleanPath(game + '/' + path));
}

TARVEL_TEST_MAIN(TestAddonPath)
#include "tst_AddonPath.moc"
