#include "GameServer.h"
#include "LayoutProbe.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "processes/RunTimings.h"
#include "ui/FailureView.h"
#include "ui/HeroView.h"
#include "ui/MainWindow.h"
#include "ui/PlayArea.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
        if (!QTest::qWaitFor([this] { return !model->busy(); }, 10000))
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

const QString longName = "Tarvel: The Long and Winding Campaign Across the Seven Rivers of the Northern Marches";

// A project whose name and licence line are far longer than the window is wide.
void describeLongProject(const QString& name)
{
    ProjectInfo info;
    info.name = name;
    info.licenseName = "Creative Commons Attribution-ShareAlike 4.0 International";
    info.copyright = "Copyright © 2024 quillon and the many contributors to the Tarvel project";
    TestFiles::write(LauncherFolder::root() + "/info.json", info.toJson());
}

QScrollArea* scroller(const MainWindow& window)
{
    return window.findChild<QScrollArea*>();
}

// The states whose texts the resting window does not show, each with the longest texts it has.
enum class Scene { problem, download, import, start, play, failure };

// Lays out what `scene` needs before the window is made.
void layOut(Scene scene)
{
    TestFiles::clearLauncherFolder();
    if (scene == Scene::import) {
        GameServer::installOnDisk("import stay\n");
        QFile::remove(LauncherFolder::importMarker(GameServer::release));
    } else if (scene == Scene::start || scene == Scene::play) {
        GameServer::installOnDisk("play stay\n");
    } else if (scene == Scene::failure) {
        GameServer::installOnDisk("play print err ERROR: Vulkan device lost\nplay exit 1\n");
    }
}

// Presses Play and waits until the window shows what `scene` is about.
bool reach(OpenWindow& open, Scene scene)
{
    if (scene == Scene::download)
        serveSlowGame(open.server);
    open.model->play();
    const AppModel& model = *open.model;
    const MainWindow& window = *open.window;
    const auto shown = [&model, &window, scene] {
        switch (scene) {
        case Scene::problem:
            return model.state().is(AppState::Kind::needs);
        case Scene::download:
            return model.state().is(AppState::Kind::downloading) && !model.detail().isEmpty();
        case Scene::import:
            return model.state().is(AppState::Kind::settingUp);
        case Scene::start:
            return model.state().is(AppState::Kind::starting);
        case Scene::play:
            return model.state().is(AppState::Kind::playing);
        case Scene::failure:
            // The panel shows itself at its next frame.
            return model.failure().has_value() && !model.busy() && window.findChild<FailureView*>()->isVisible();
        }
        return false;
    };
    return QTest::qWaitFor(shown, 10000);
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { LayoutProbe::setTextScale(1); }
    void isTheTarvelWindowOfItsMinimumSize();
    void showsTheLaunchersIcon();
    void theIconFollowsTheFirstFrame();
    void contentFitsTheWindow_data();
    void contentFitsTheWindow();
    void everyStateFitsTheNarrowestWindow_data();
    void everyStateFitsTheNarrowestWindow();
    void scrollsOnlyWhenTheContentIsHigher();
    void iconsAreSizedInLogicalPixels();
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
    // Low enough for a 768-pixel laptop screen at 125 % or a full-HD one at 200 %, with the desktop's panels.
    QCOMPARE(open.window->windowHandle()->minimumSize(), QSize(560, 440));
    QCOMPARE(open.window->windowHandle()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    open.window->resize(300, 200);
    QCOMPARE(open.window->size(), QSize(560, 440));
    open.window->resize(1000, 900);
    QCOMPARE(open.window->size(), QSize(1000, 900));
}

void TestMainWindow::showsTheLaunchersIcon()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    // The icon the program carries is the one it installs for the desktop; SVG needs Qt's SVG plugin.
    const QIcon shipped(TARVEL_SHIPPED_ICON);
    QVERIFY2(!shipped.pixmap(64).isNull(), "Qt cannot draw SVG icons here: is its SVG plugin installed?");
    QTRY_COMPARE(open.window->windowIcon().pixmap(64).toImage(), shipped.pixmap(64).toImage());
    // The window system has it too, not only the widget.
    QCOMPARE(open.window->windowHandle()->icon().pixmap(64).toImage(), shipped.pixmap(64).toImage());
}

// Looking the icon up and drawing it waits until the first frame is out.
void TestMainWindow::theIconFollowsTheFirstFrame()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    QVERIFY(open.window->windowIcon().isNull());
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    QTRY_VERIFY(!open.window->windowIcon().isNull());
}

void TestMainWindow::contentFitsTheWindow_data()
{
    QTest::addColumn<double>("textScale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::newRow("narrowest") << 1.0 << QSize(560, 440) << longName;
    QTest::newRow("narrowest, 150 % text") << 1.5 << QSize(560, 440) << longName;
    QTest::newRow("maximised on full HD") << 1.0 << QSize(1920, 1000) << longName;
    QTest::newRow("maximised, 150 % text") << 1.5 << QSize(1920, 1000) << longName;
    // Too long to read whole on any line, but it must not push the rest out of the window either.
    QTest::newRow("one word wider than the window") << 1.0 << QSize(560, 440) << QString(84, u'W');
}

// A long name and licence wrap, every text can be read whole, and the column is as wide as the window up to its
// maximum, centred beyond it.
void TestMainWindow::contentFitsTheWindow()
{
    QFETCH(double, textScale);
    QFETCH(QSize, size);
    QFETCH(QString, name);
    TestFiles::clearLauncherFolder();
    describeLongProject(name);
    LayoutProbe::setTextScale(textScale);
    OpenWindow open;
    open.window->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    QCoreApplication::processEvents();

    const QWidget* viewport = scroller(*open.window)->viewport();
    const QStringList outside = LayoutProbe::outsideWidth(*viewport);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    const QStringList clipped = LayoutProbe::clippedTexts(*open.window);
    if (name.contains(u' '))
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    else
        QVERIFY2(clipped.size() == 1 && clipped.first().contains("gameName"), qPrintable(clipped.join('\n')));
    const auto* banner = open.window->findChild<HeroView*>();
    const int left = banner->mapTo(viewport, QPoint()).x();
    const int right = viewport->width() - left - banner->width();
    QCOMPARE(banner->width(), qMin(viewport->width() - 2 * 24, 640));
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QString("%1 left, %2 right").arg(left).arg(right)));
}

void TestMainWindow::everyStateFitsTheNarrowestWindow_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::newRow("a problem") << Scene::problem;
    QTest::newRow("downloading") << Scene::download;
    QTest::newRow("first-time setup") << Scene::import;
    QTest::newRow("starting") << Scene::start;
    QTest::newRow("playing") << Scene::play;
    QTest::newRow("failure report") << Scene::failure;
}

// Each state's texts, step, detail, error sentence and failure report included, can be read whole in the narrowest
// window with text at 150 %, in every language (see tests/CMakeLists.txt).
void TestMainWindow::everyStateFitsTheNarrowestWindow()
{
    QFETCH(Scene, scene);
    // The game counts as open sooner than for a player, so that the test does not wait ten seconds.
    RunTimings::setCurrent({ .stayedOpenAfter = std::chrono::milliseconds(300) });
    layOut(scene);
    LayoutProbe::setTextScale(1.5);
    OpenWindow open;
    open.window->resize(MainWindow::minimumContentSize);
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    const bool reached = reach(open, scene);
    RunTimings::setCurrent({});
    QVERIFY2(reached, qPrintable(open.model->log().lines().join('\n')));
    const QStringList outside
        = LayoutProbe::onceLaidOut([&open] { return LayoutProbe::outsideWidth(*scroller(*open.window)->viewport()); });
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    const QStringList clipped = LayoutProbe::onceLaidOut([&open] { return LayoutProbe::clippedTexts(*open.window); });
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
}

void TestMainWindow::scrollsOnlyWhenTheContentIsHigher()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    open.window->resize(MainWindow::minimumContentSize);
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    QScrollArea* area = scroller(*open.window);
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    // Everything can be scrolled to.
    auto* about = open.window->findChild<QPushButton*>("aboutButton");
    area->ensureWidgetVisible(about);
    QVERIFY(about->visibleRegion().boundingRect().size() == about->size());

    open.window->resize(open.window->sizeHint());
    QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(about->visibleRegion().boundingRect().size() == about->size());
}

// As large beside the text at every screen scale, and drawn with as many pixels as the screen has.
void TestMainWindow::iconsAreSizedInLogicalPixels()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    QVERIFY(QTest::qWaitForWindowExposed(open.window.get()));
    const qreal ratio = open.window->devicePixelRatio();
    QPushButton* play = open.button("playButton");
    const int playCap = play->fontMetrics().capHeight();
    QVERIFY2(play->iconSize().height() >= playCap && play->iconSize().height() <= 2 * playCap,
             qPrintable(QString("icon %1 high by a capital %2 high").arg(play->iconSize().height()).arg(playCap)));
    const QPixmap playDrawn = play->icon().pixmap(play->iconSize(), ratio);
    QCOMPARE(playDrawn.deviceIndependentSize().toSize(), play->iconSize());
    QCOMPARE(playDrawn.size(), (QSizeF(play->iconSize()) * ratio).toSize());

    const auto* bolt = open.window->findChild<QLabel*>("threeDHintIcon");
    const int hintCap = open.window->findChild<QLabel*>("threeDHint")->fontMetrics().capHeight();
    const QPixmap boltDrawn = bolt->pixmap();
    const int boltHeight = qRound(boltDrawn.deviceIndependentSize().height());
    QVERIFY2(boltHeight >= hintCap && boltHeight <= 2 * hintCap,
             qPrintable(QString("icon %1 high by a capital %2 high").arg(boltHeight).arg(hintCap)));
    QCOMPARE(boltDrawn.devicePixelRatio(), ratio);
}

void TestMainWindow::playHasTheFocusAndSpacePlays()
{
    TestFiles::clearLauncherFolder();
    OpenWindow open;
    serveSlowGame(open.server);
    QVERIFY(QTest::qWaitForWindowActive(open.window.get()));
    QPushButton* play = open.button("playButton");
    QCOMPARE(QApplication::focusWidget(), play);
    QVERIFY(!open.model->busy());
    QTest::keyClick(play, Qt::Key_Space);
    QVERIFY(open.model->busy());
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
    QTest::qWait(300);
    QVERIFY(open.model->gameRunning());
    QTest::qWait(int(PlayArea::stopGuard.count()) + 100);
    QTest::keyClick(open.button("stopButton"), Qt::Key(key), modifiers);
    QTRY_VERIFY(open.model->log().lines().contains("• Game stopped"));
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->busy(), 5000);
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
    open.model->stopGame();
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->busy(), 5000);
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
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->busy(), 5000);
    QCOMPARE(open.model->state(), AppState::notDownloaded());
    QCOMPARE(QApplication::focusWidget(), open.button("playButton"));
}

void TestMainWindow::tabReachesEveryButton_data()
{
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<QStringList>("buttons");
    // A graphics failure, so the panel offers compatibility graphics too.
    const QStringList afterAFailure { "Play",     "Copy",     "Play with compatibility graphics",
                                      "Show log", "Settings", "About" };
    QTest::newRow("after a failed run") << false << afterAFailure;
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
    const QList<QWidget*> inOrder
        = LayoutProbe::readingOrder(QList<QWidget*>(reachable.cbegin(), reachable.cend()), *open.window);
    inOrder.first()->setFocus();
    QList<QWidget*> visited;
    for (QWidget* focused : LayoutProbe::tabRound())
        if (qobject_cast<QAbstractButton*>(focused))
            visited.append(focused);
    QCOMPARE(visited, inOrder);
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
        QVERIFY(open.model->busy());
        QTest::qWait(300);
        QCOMPARE(open.model->state(), before);
        return;
    }
    if (busy == Busy::nothing)
        return;
    // Asked again while the work still winds down, as when the application closes its windows on the way out, the
    // answer stands without a second question.
    QVERIFY(open.model->busy());
    QVERIFY(open.window->confirmQuit());
    QCOMPARE(open.desktop.alerts.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!open.model->busy(), 5000);
    QVERIFY(open.model->log().lines().contains(busy == Busy::game ? "• Game stopped" : "• Cancelled"));
}

TARVEL_WIDGETS_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
