#include "GameServer.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/AppModel.h"
#include "ui/MainWindow.h"
#include "ui/PlayArea.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <memory>

namespace {

// What runs when the user tries to quit.
enum class Busy { nothing, download, game };

// A window on a model of its own, shown and active so that keys reach it. The model's work is stopped and waited for
// at the end, so that no task outlives it.
struct OpenWindow
{
    RecordingDesktop desktop;
    GameServer server;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;

    OpenWindow()
    {
        model = std::make_unique<AppModel>(desktop, server.codeHost());
        window = std::make_unique<MainWindow>(*model);
        window->show();
        window->activateWindow();
    }

    ~OpenWindow()
    {
        model->cancel();
        // Destroying the model under a running task would let the task resume on freed memory.
        if (!QTest::qWaitFor([this] { return !model->workHeld(); }, 10000))
            qFatal("the model's work did not end");
    }

    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
};

// An installed game whose engine stays open, for the game; nothing on disk otherwise.
void layOut(Busy busy)
{
    TestFiles::clearLauncherFolder();
    if (busy == Busy::game)
        GameServer::installOnDisk("play stay\n");
}

// A download that trickles in, so that it is still running while the test looks.
void serveSlowGame(GameServer& server)
{
    server.http().serve(GameServer::gamePath, { .body = QByteArray(400000, 'z'), .bytesPerSecond = 20000 });
}

bool startWork(OpenWindow& open, Busy busy)
{
    if (busy == Busy::nothing)
        return true;
    if (busy == Busy::download)
        serveSlowGame(open.server);
    open.model->play();
    const AppState::Kind awaited = busy == Busy::game ? AppState::Kind::starting : AppState::Kind::downloading;
    return QTest::qWaitFor([&] { return open.model->state().is(awaited); }, 10000);
}

// The widgets that take the focus, in the order Tab visits them from the one that has it, once round.
QList<QWidget*> tabRound()
{
    QList<QWidget*> visited;
    for (int press = 0; press < 50; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || visited.contains(focused))
            break;
        visited.append(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return visited;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void isTheTarvelWindowOfItsMinimumSize();
    void playHasTheFocusAndSpacePlays();
    void eachKeyPlaysAndStops_data();
    void eachKeyPlaysAndStops();
    void theFocusFollowsTheMainButton();
    void cancelHandsTheFocusBackToPlay();
    void tabReachesEveryButton_data();
    void tabReachesEveryButton();
    void everyQuitAsksTheModel_data();
    void everyQuitAsksTheModel();
};

void TestMainWindow::isTheTarvelWindowOfItsMinimumSize()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    QCOMPARE(open.window->windowTitle(), "Tarvel");
    // The window system is told, not only the widget: the window manager keeps the window from getting smaller.
    QCOMPARE(open.window->windowHandle()->minimumSize(), QSize(560, 640));
    QCOMPARE(open.window->windowHandle()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    open.window->resize(300, 200);
    QCOMPARE(open.window->size(), QSize(560, 640));
    open.window->resize(1000, 900);
    QCOMPARE(open.window->size(), QSize(1000, 900));
}

void TestMainWindow::playHasTheFocusAndSpacePlays()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    serveSlowGame(open.server);
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    QPushButton* play = open.button("playButton");
    QCOMPARE(QApplication::focusWidget(), play);
    QVERIFY(!open.model->workHeld());
    QTest::keyClick(play, Qt::Key_Space);
    QVERIFY(open.model->workHeld());
    QTRY_VERIFY(open.model->state().is(AppState::Kind::downloading));
}

void TestMainWindow::eachKeyPlaysAndStops_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestMainWindow::eachKeyPlaysAndStops()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    layOut(Busy::game);
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    QTest::keyClick(open.button("playButton"), Qt::Key(key), modifiers);
    QTRY_VERIFY(open.model->state().is(AppState::Kind::starting));
    // Stop took Play's place and its focus.
    QCOMPARE(QApplication::focusWidget(), open.button("stopButton"));
    // A second press straight after, as from a double press on Play, was meant for Play: the game goes on.
    QTest::keyClick(open.button("stopButton"), Qt::Key(key), modifiers);
    QVERIFY(!open.model->runner().userStopped());
    QTest::qWait(int(PlayArea::stopGuard.count()) + 100);
    QTest::keyClick(open.button("stopButton"), Qt::Key(key), modifiers);
    QVERIFY(open.model->runner().userStopped());
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->workHeld(), 5000);
    QCOMPARE(open.model->state(), AppState::ready());
    QCOMPARE(QApplication::focusWidget(), open.button("playButton"));
}

void TestMainWindow::theFocusFollowsTheMainButton()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    open.server.serveGame(GameServer::game("play stay\n"));
    open.server.serveEngine();
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    QTest::keyClick(open.button("playButton"), Qt::Key_Space);
    // Play is disabled while the game and the engine download and the import runs: Cancel has the focus.
    QTRY_VERIFY(open.model->state().is(AppState::Kind::downloading));
    QCOMPARE(QApplication::focusWidget(), open.button("cancelButton"));
    QTRY_VERIFY_WITH_TIMEOUT(open.model->state().is(AppState::Kind::starting), 20000);
    QCOMPARE(QApplication::focusWidget(), open.button("stopButton"));
    // Moved by the user, the focus stays where it was put.
    open.button("showLogButton")->setFocus(Qt::TabFocusReason);
    open.model->runner().stop();
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->workHeld(), 5000);
    QCOMPARE(QApplication::focusWidget(), open.button("showLogButton"));
}

void TestMainWindow::cancelHandsTheFocusBackToPlay()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    QVERIFY(startWork(open, Busy::download));
    QCOMPARE(QApplication::focusWidget(), open.button("cancelButton"));
    QTest::keyClick(open.button("cancelButton"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->workHeld(), 5000);
    QCOMPARE(open.model->state(), AppState::notDownloaded());
    QCOMPARE(QApplication::focusWidget(), open.button("playButton"));
}

void TestMainWindow::tabReachesEveryButton_data()
{
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("after a failed run") << false << QStringList { "Play", "Copy", "Show log", "Settings", "About" };
    QTest::newRow("while downloading") << true << QStringList { "Cancel", "Show log", "Settings", "About" };
}

void TestMainWindow::tabReachesEveryButton()
{
    QFETCH(bool, downloading);
    QFETCH(QStringList, buttons);
    TestFiles::clearLauncherFolder();
    if (!downloading)
        GameServer::installOnDisk("play print err ERROR: Vulkan\nplay exit 1\n");
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    if (downloading) {
        QVERIFY(startWork(open, Busy::download));
    } else {
        open.model->play();
        QTRY_VERIFY_WITH_TIMEOUT(open.model->failure().has_value(), 10000);
        // The failure panel shows itself at its next frame.
        const auto copy = [&open] {
            for (const QAbstractButton* button : open.window->findChildren<QAbstractButton*>())
                if (button->text() == "Copy" && button->isVisibleTo(open.window.get()))
                    return true;
            return false;
        };
        QTRY_VERIFY(copy());
    }
    QList<QAbstractButton*> reachable;
    for (QAbstractButton* button : open.window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(open.window.get()) && button->isEnabled())
            reachable.append(button);
    QStringList texts;
    for (const QAbstractButton* button : reachable) {
        texts.append(button->text());
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
    }
    texts.sort();
    buttons.sort();
    QCOMPARE(texts, buttons);
    if (downloading)
        QVERIFY(!open.window->findChild<QProgressBar*>()->accessibleName().isEmpty());

    // Tab goes round them from top to bottom, left to right.
    const auto above = [&open](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->mapTo(open.window.get(), QPoint()), pb = b->mapTo(open.window.get(), QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    };
    std::sort(reachable.begin(), reachable.end(), above);
    reachable.first()->setFocus();
    QList<QWidget*> visited;
    for (QWidget* focused : tabRound())
        if (qobject_cast<QAbstractButton*>(focused))
            visited.append(focused);
    QCOMPARE(visited, QList<QWidget*>(reachable.cbegin(), reachable.cend()));
}

void TestMainWindow::everyQuitAsksTheModel_data()
{
    QTest::addColumn<Busy>("busy");
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("quits");

    const QString download = "A download is still running", game = "The game is still running";
    QTest::newRow("idle, closing the window") << Busy::nothing << false << -1 << QString() << true;
    QTest::newRow("idle, Quit shortcut") << Busy::nothing << true << -1 << QString() << true;
    QTest::newRow("download, closing, Keep open") << Busy::download << false << 1 << download << false;
    QTest::newRow("download, shortcut, Quit") << Busy::download << true << 0 << download << true;
    QTest::newRow("game, shortcut, Keep open") << Busy::game << true << 1 << game << false;
    QTest::newRow("game, closing, Quit") << Busy::game << false << 0 << game << true;
}

void TestMainWindow::everyQuitAsksTheModel()
{
    QFETCH(Busy, busy);
    QFETCH(bool, byShortcut);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, quits);
    layOut(busy);
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    QVERIFY(startWork(open, busy));
    const AppState before = open.model->state();
    if (answer >= 0)
        open.desktop.answers.enqueue(answer);

    if (byShortcut)
        QTest::keyClick(open.window.get(), Qt::Key_Q, Qt::ControlModifier);
    else
        open.window->close();

    QCOMPARE(open.desktop.alerts.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) {
        QCOMPARE(open.desktop.alerts.first().message, question);
        QCOMPARE(open.desktop.alerts.first().buttons, QStringList({ "Quit", "Keep open" }));
    }
    QCOMPARE(open.window->isVisible(), !quits);
    if (!quits) {
        // Kept open: nothing was stopped.
        QCOMPARE(open.model->state(), before);
        QVERIFY(open.model->workHeld());
        QVERIFY(!open.model->runner().userStopped());
        return;
    }
    if (busy == Busy::nothing)
        return;
    // Asked again while the work still winds down, as when the application closes its windows on the way out, the
    // answer stands without a second question.
    QVERIFY(open.model->workHeld());
    QVERIFY(open.window->confirmQuit());
    QCOMPARE(open.desktop.alerts.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->workHeld(), 5000);
    QVERIFY(open.model->log().lines().contains(busy == Busy::game ? "• Game stopped" : "• Cancelled"));
}

TARVEL_WIDGETS_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
