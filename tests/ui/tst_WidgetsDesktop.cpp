/*
 * Checks how the desktop layer shows a folder and how its questions answer the Return key, without
 * touching the user's own file manager. A private bus daemon is started first and the session bus
 * address is pointed at it, so the requests of the desktop object reach a fake file manager in
 * this same process. Folders opened through the URL handler are recorded instead of shown.
 * Requests and answers therefore move only while the event loop runs, which is why the tests poll
 * for results. State shared between rows is reset after each one.
 */
#include "GameServer.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "base/Paths.h"
#include "core/AppModel.h"
#include "ui/WidgetsDesktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString fileManagerService = "org.freedesktop.FileManager1";
const QString fileManagerPath = "/org/freedesktop/FileManager1";
// Qt keeps the connection under this name, so later code can get the same one back without a
// member holding it.
const QString fileManagerConnection = "fake-file-manager";
} // namespace

// Stands in for a file manager on the test's own bus: records what it is asked to show and answers as told.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    enum class Answer { Success, Error, Never };
    Q_ENUM(Answer)

    Answer answer = Answer::Success;
    QList<QStringList> shownUris;
    QStringList startupIds;

public slots:
    // The request is recorded before the answer is chosen, so failing ones count too. Qt sends an
    // empty reply by itself when the slot returns, unless an error was sent or the reply was
    // marked as delayed. A delayed reply that never follows leaves the caller waiting for its own
    // time limit.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        shownUris.append(uris);
        startupIds.append(startupId);
        if (answer == Answer::Error)
            sendErrorReply(QDBusError::Failed, "The file manager could not open a window.");
        else if (answer == Answer::Never)
            setDelayedReply(true);
    }
};

class TestWidgetsDesktop : public QObject
{
    Q_OBJECT
public slots:
    // A slot, because the URL handler is called by name through the meta-object.
    void recordOpenedUrl(const QUrl& url) { m_openedFolders.append(url.toLocalFile()); }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void showsTheItemInTheFileManager_data();
    void showsTheItemInTheFileManager();
    void opensTheParentFolderWhenTheFileManagerFails_data();
    void opensTheParentFolderWhenTheFileManagerFails();
    void returnNeverDestroys_data();
    void returnNeverDestroys();

private:
    QString startPrivateBus(const QString& daemon);
    bool offerFileManager(FakeFileManager::Answer answer);

    // Declared before the process, so it is destroyed after it: the folder holds the daemon's
    // socket and configuration.
    QTemporaryDir m_busFolder;
    QProcess m_bus;
    FakeFileManager m_fileManager;
    QStringList m_openedFolders;
    WidgetsDesktop m_desktop;
};

// A bus of the test's own, with no services to start on demand, so no real file manager can answer.
QString TestWidgetsDesktop::startPrivateBus(const QString& daemon)
{
    const QString config = m_busFolder.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir="
               + m_busFolder.path().toUtf8()
               + "</listen><auth>EXTERNAL</auth>"
                 "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                 "<allow own=\"*\"/></policy>"
                 "</busconfig>\n");
    // Closing flushes the configuration to disk before the daemon reads it.
    file.close();
    // Without forking, the daemon stays the child that this QProcess controls, so terminating it
    // later really ends the bus.
    m_bus.start(daemon, { "--nofork", "--print-address", "--config-file=" + config });
    // The address may arrive in pieces, so this waits for a full line. A wait fails after 10
    // seconds of silence or when the daemon exits; the result is then usually empty, which the
    // caller reports along with the daemon's error output.
    while (!m_bus.canReadLine() && m_bus.waitForReadyRead(10000)) { }
    return QString::fromUtf8(m_bus.readLine()).trimmed();
}

void TestWidgetsDesktop::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed: install the package dbus to run these tests");
    QVERIFY(m_busFolder.isValid());
    const QString address = startPrivateBus(daemon);
    QVERIFY2(!address.isEmpty(), qPrintable("the private bus did not start: " + m_bus.readAllStandardError()));
    // Must come before the first use of the session bus in this process, as Qt connects once and
    // keeps that connection.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    QDBusConnection fileManager = QDBusConnection::connectToBus(address, fileManagerConnection);
    QVERIFY2(fileManager.isConnected(), qPrintable(fileManager.lastError().message()));
    QVERIFY(fileManager.registerObject(fileManagerPath, &m_fileManager, QDBusConnection::ExportAllSlots));
    QVERIFY2(fileManager.interface()->isServiceRegistered(QDBusConnection::sessionBus().baseService()),
             "the session bus was in use before the test pointed it at its own bus");

    // From here on, opening a file address calls the recorder instead of starting a program.
    QDesktopServices::setUrlHandler("file", this, "recordOpenedUrl");
}

void TestWidgetsDesktop::cleanup()
{
    // Gives the name back so that the next row starts without a file manager; the row that offers
    // none depends on it.
    QDBusConnection(fileManagerConnection).unregisterService(fileManagerService);
    m_fileManager.answer = FakeFileManager::Answer::Success;
    m_fileManager.shownUris.clear();
    m_fileManager.startupIds.clear();
    m_openedFolders.clear();
}

void TestWidgetsDesktop::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
    QDBusConnection::disconnectFromBus(fileManagerConnection);
    // This only asks the daemon to end. Waiting afterwards lets it do so before the QProcess is
    // destroyed, which would kill it.
    m_bus.terminate();
    m_bus.waitForFinished();
}

bool TestWidgetsDesktop::offerFileManager(FakeFileManager::Answer answer)
{
    // Set before the name is claimed, so that no request can meet the answer of an earlier row.
    m_fileManager.answer = answer;
    return QDBusConnection(fileManagerConnection).registerService(fileManagerService);
}

void TestWidgetsDesktop::showsTheItemInTheFileManager_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");
    // Letters outside ASCII are escaped byte by byte in UTF-8: ë becomes %C3%AB and ü becomes
    // %C3%BC, while a space is %20.
    QTest::newRow("spaces and accents") << "/home/Zoë Müller/.local/share/Tarvel"
                                        << "file:///home/Zo%C3%AB%20M%C3%BCller/.local/share/Tarvel";
    // Unescaped, # would begin a fragment and ? a query, cutting the path short, and % would begin
    // an escape.
    QTest::newRow("characters with a meaning in addresses")
        << "/home/ana/.local/share/godot/app_userdata/Tarvel #2 100%?"
        << "file:///home/ana/.local/share/godot/app_userdata/Tarvel%20%232%20100%25%3F";
    QTest::newRow("other scripts and emoji") << "/tmp/存档 🎮"
                                             << "file:///tmp/%E5%AD%98%E6%A1%A3%20%F0%9F%8E%AE";
}

void TestWidgetsDesktop::showsTheItemInTheFileManager()
{
    QFETCH(QString, path);
    QFETCH(QString, uri);
    QVERIFY(offerFileManager(FakeFileManager::Answer::Success));
    m_desktop.revealInFileBrowser(path);
    // Comparing the whole list also demands exactly one request holding exactly one address.
    QTRY_COMPARE(m_fileManager.shownUris, QList<QStringList> { { uri } });
    QCOMPARE(m_fileManager.startupIds, QStringList { "" });

    // Replies come back in order, so once a later failing request has opened its folder, the successful answer
    // was handled too, and it opened nothing.
    m_fileManager.answer = FakeFileManager::Answer::Error;
    m_desktop.revealInFileBrowser("/srv/later/item");
    QTRY_VERIFY(!m_openedFolders.isEmpty());
    // Had the first, successful request opened a folder as well, its parent would stand before
    // this one in the list.
    QCOMPARE(m_openedFolders, QStringList { "/srv/later" });
}

void TestWidgetsDesktop::opensTheParentFolderWhenTheFileManagerFails_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<FakeFileManager::Answer>("answer");
    // The answer is not used in this row, as nothing takes the name.
    QTest::newRow("no file manager on the bus") << false << FakeFileManager::Answer::Success;
    QTest::newRow("an error reply") << true << FakeFileManager::Answer::Error;
    QTest::newRow("no answer in time") << true << FakeFileManager::Answer::Never;
}

void TestWidgetsDesktop::opensTheParentFolderWhenTheFileManagerFails()
{
    QFETCH(bool, offered);
    QFETCH(FakeFileManager::Answer, answer);
    if (offered)
        QVERIFY(offerFileManager(answer));
    m_desktop.revealInFileBrowser("/home/Zoë Müller/.local/share/godot/app_userdata/Tarvel");
    // Had the call waited for its answer, the folder would already be open here.
    QVERIFY(m_openedFolders.isEmpty());
    // The row without an answer ends only when the request gives up, so the limit is longer than
    // the usual 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_openedFolders.isEmpty(), 15000);
    QCOMPARE(m_openedFolders, QStringList { "/home/Zoë Müller/.local/share/godot/app_userdata" });
    QCOMPARE(m_fileManager.shownUris.size(), offered ? 1 : 0);
}

void TestWidgetsDesktop::returnNeverDestroys_data()
{
    QTest::addColumn<bool>("removing");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QStringList>("destructive");
    QTest::newRow("remove everything: Return cancels") << true << "Cancel" << QStringList { "Remove" };
    QTest::newRow("quit while downloading: Return quits") << false << "Quit" << QStringList {};
}

void TestWidgetsDesktop::returnNeverDestroys()
{
    QFETCH(bool, removing);
    QFETCH(QString, defaultButton);
    QFETCH(QStringList, destructive);
    TestFiles::clearLauncherFolder();
    TestFiles::write(LauncherFolder::root() + "/kept.txt", "still here");
    GameServer server;
    // At this rate 400000 bytes take 20 seconds, so the download is still running when the quit
    // question appears.
    server.http().serve(GameServer::gamePath, { .body = QByteArray(400000, 'z'), .bytesPerSecond = 20000 });
    AppModel model(m_desktop, server.codeHost());
    if (!removing) {
        model.play();
        QTRY_VERIFY(model.state().is(AppState::Kind::downloading));
    }
    // The alert waits in its own loop; it is looked at, and answered with Return, from there.
    QString shownDefault;
    QStringList shownDestructive;
    QTimer answering;
    // Ticks before the alert is up find no modal message box and do nothing. If none ever comes,
    // the recorded texts stay empty and the comparison of the default button fails.
    connect(&answering, &QTimer::timeout, this, [&] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!alert)
            return;
        // Stopped first, so that one alert is answered once.
        answering.stop();
        shownDefault = alert->defaultButton()->text();
        for (QAbstractButton* button : alert->buttons())
            if (alert->buttonRole(button) == QMessageBox::DestructiveRole)
                shownDestructive.append(button->text());
        QTest::keyClick(alert, Qt::Key_Return);
    });
    answering.start(10);

    if (removing) {
        // Returns after the alert has been answered, so the file check that follows sees the
        // outcome of Return.
        model.removeEverything();
        QVERIFY(QFile::exists(LauncherFolder::root() + "/kept.txt"));
    } else {
        QVERIFY(model.confirmQuit());
    }
    QCOMPARE(shownDefault, defaultButton);
    QCOMPARE(shownDestructive, destructive);
    // Ends the download of the quit row, and the wait lets the model settle before it and the
    // server are destroyed.
    model.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 5000);
}

TARVEL_WIDGETS_TEST_MAIN(TestWidgetsDesktop)
#include "tst_WidgetsDesktop.moc"
