/*
 * Checks the launcher's main view against a real AppModel that is driven through its states by
 * files on disk, a loopback server and presses on Play. A test first lays out the disk or the
 * server, then makes the model and the view, and only then starts any work, because the model's
 * first state comes from what it finds. Widgets are looked up by object name and compared with
 * fixed texts or with the model's own. DrivenModel holds the model together with what it depends
 * on and ends its work before they are destroyed.
 */
#include "GameServer.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "ui/AboutView.h"
#include "ui/ContentView.h"
#include "ui/ControlsBox.h"
#include "ui/LogView.h"
#include "ui/PlayArea.h"
#include "ui/SettingsView.h"
#include "ui/StatusDot.h"
#include "ui/SystemColor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace {

using Kind = AppState::Kind;

// A model brought into one of its states the way a user gets there: from what lies on disk, by pressing Play against
// a loopback code host, or with the engine stand-in running. It is stopped and waited for at the end, so no task
// outlives it.
struct DrivenModel
{
    RecordingDesktop desktop;
    std::unique_ptr<GameServer> server = std::make_unique<GameServer>();
    // Declared last so that it is destroyed first, while the desktop and server it was made with
    // still exist.
    std::unique_ptr<AppModel> model;

    // Also runs when a failed check returns early from a test, so work in progress is ended there
    // too.
    ~DrivenModel()
    {
        if (!model)
            return;
        // Cancelling is only a request. The work ends later, in the event loop that the wait below
        // keeps running.
        model->cancel();
        // Destroying the model under a running task would let the task resume on freed memory.
        if (!QTest::qWaitFor([this] { return !model->workHeld(); }, 10000))
            qFatal("the model's work did not end");
    }

    // Call this once, after the disk and the server are set up. A second call would destroy the
    // first model without the wait that the destructor does.
    AppModel& make()
    {
        model = std::make_unique<AppModel>(desktop, server->codeHost());
        return *model;
    }
};

QString markerOfTheRelease()
{
    return LauncherFolder::root() + "/imported-" + GameServer::release + ".txt";
}

// A game archive that trickles in, so that the download is still running while the test looks.
void serveSlowGame(GameServer& server, HttpTestServer::Framing framing)
{
    server.http().serve(GameServer::gamePath,
                        { .body = QByteArray(400000, 'z'), .framing = framing, .bytesPerSecond = 20000 });
}

// Lays out the disk and makes the model that `reach` then brings into `kind`.
AppModel& prepare(DrivenModel& driven, Kind kind)
{
    // Files left by an earlier row would otherwise decide the state in which the model starts.
    TestFiles::clearLauncherFolder();
    switch (kind) {
    case Kind::notDownloaded:
    case Kind::needs:
        // Nothing answers on the code host's port, so Play fails at once.
        driven.server.reset();
        driven.model = std::make_unique<AppModel>(driven.desktop, CodeHost { "http", "127.0.0.1:1" });
        return *driven.model;
    case Kind::ready:
        GameServer::installOnDisk("");
        break;
    case Kind::downloading:
        serveSlowGame(*driven.server, HttpTestServer::Framing::ContentLength);
        break;
    case Kind::settingUp:
        GameServer::installOnDisk("import stay\n");
        // Removed after the installation, so the game is on disk but not marked as imported, and
        // Play has to go through the setup step.
        QFile::remove(markerOfTheRelease());
        break;
    case Kind::starting:
    case Kind::playing:
        // Both states use the same installation. They differ in time only: the run counts as
        // starting first and as playing once it has lasted long enough.
        GameServer::installOnDisk("play stay\n");
        break;
    }
    // The cases that return early above have no server and make their own model; the others get
    // one that points at the loopback server.
    return driven.make();
}

// Presses Play where the state needs it and waits for the state.
bool reach(DrivenModel& driven, Kind kind)
{
    // A new model is already in one of these two states, given the disk that prepare() laid out.
    // The others need a run. The result is false if the state does not come within 20 seconds,
    // which leaves room for the ten seconds before "playing".
    if (kind != Kind::notDownloaded && kind != Kind::ready)
        driven.model->play();
    // A game counts as open after ten seconds.
    return QTest::qWaitFor([&] { return driven.model->state().is(kind); }, 20000);
}

// Finds a descendant by object name and type. A missing one ends the whole test program with its
// name in the message, so callers can use the result without a null check.
template<class T> T* part(const QWidget& view, const char* name)
{
    T* found = view.findChild<T*>(name);
    if (!found)
        qFatal("the window has no %s", name);
    return found;
}

bool shown(const QWidget& view, const char* name)
{
    // Most views here are never put on screen, so isVisible() would be false for their parts.
    // isVisibleTo() tells whether the part would show if the view did.
    return part<QWidget>(view, name)->isVisibleTo(&view);
}

} // namespace

class TestContentView : public QObject
{
    Q_OBJECT
private slots:
    // The C locale fixes the decimal point, so that sizes read "400.0 kB" on any machine, as the
    // patterns below expect.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void showsWhatEachStateAsks_data();
    void showsWhatEachStateAsks();
    void stopEndsTheRunAsTheUsersChoice();
    void titleAndControlsFollowTheProject_data();
    void titleAndControlsFollowTheProject();
    void progressFollowsTheDownload_data();
    void progressFollowsTheDownload();
    void bottomRowOpensEachSheetOnce_data();
    void bottomRowOpensEachSheetOnce();
};

// One row per state. Play can be shown but disabled, as in "downloading", where the progress bar
// and Cancel appear beside it. It is hidden in "starting" and "playing", where Stop takes its
// place.
void TestContentView::showsWhatEachStateAsks_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QColor>("dot");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("stepShown");
    QTest::addColumn<bool>("progressShown");
    QTest::addColumn<bool>("needsShown");
    QTest::addColumn<bool>("playingShown");
    QTest::addColumn<bool>("playShown");
    QTest::addColumn<bool>("playEnabled");
    QTest::addColumn<bool>("noteShown");

    const QColor gray = SystemColor::gray(), green = SystemColor::green(), red = SystemColor::red(),
                 orange = SystemColor::orange();
    // clang-format off
    QTest::newRow("not downloaded") << Kind::notDownloaded << gray   << "Not downloaded"
        << false << false << false << false << true  << true  << true;
    QTest::newRow("ready")          << Kind::ready         << green  << "Ready"
        << false << false << false << false << true  << true  << false;
    QTest::newRow("needs")          << Kind::needs         << red    << "Needs something"
        << false << false << true  << false << true  << true  << false;
    QTest::newRow("downloading")    << Kind::downloading   << orange << "Downloading"
        << true  << true  << false << false << true  << false << false;
    QTest::newRow("setting up")     << Kind::settingUp     << orange << "Setting up"
        << true  << true  << false << false << true  << false << false;
    QTest::newRow("starting")       << Kind::starting      << orange << "Starting…"
        << true  << false << false << false << false << false << false;
    QTest::newRow("playing")        << Kind::playing       << green  << "Playing"
        << false << false << false << true  << false << false << false;
    // clang-format on
}

void TestContentView::showsWhatEachStateAsks()
{
    QFETCH(Kind, kind);
    QFETCH(QColor, dot);
    QFETCH(QString, label);
    QFETCH(bool, stepShown);
    QFETCH(bool, progressShown);
    QFETCH(bool, needsShown);
    QFETCH(bool, playingShown);
    QFETCH(bool, playShown);
    QFETCH(bool, playEnabled);
    QFETCH(bool, noteShown);

    // Declared before the views, so they are destroyed first and the model outlives the widgets
    // that follow it.
    DrivenModel driven;
    AppModel& model = prepare(driven, kind);
    // A view made before the state changed follows the model; one made afterwards shows the same.
    ContentView following(model);
    // If the state is not reached, the model's log is printed to show how far the run got.
    QVERIFY2(reach(driven, kind), qPrintable(model.log().lines().join('\n')));
    ContentView fresh(model);
    for (const ContentView* content : { &following, &fresh }) {
        QCOMPARE(part<StatusDot>(*content, "statusDot")->color(), dot);
        QCOMPARE(part<QLabel>(*content, "statusLabel")->text(), label);
        QCOMPARE(shown(*content, "stepLine"), stepShown);
        if (stepShown)
            QCOMPARE(part<QLabel>(*content, "stepLine")->text(), model.stepText());
        QCOMPARE(shown(*content, "progressBar"), progressShown);
        QCOMPARE(shown(*content, "cancelButton"), progressShown);
        // A state with a progress bar may have no detail to show, so the line's visibility depends
        // on the model's text as well.
        QCOMPARE(shown(*content, "detailLine"), progressShown && !model.detail().isEmpty());
        QCOMPARE(shown(*content, "needsMessage"), needsShown);
        if (needsShown) {
            // Without this check, an empty label would match an empty message and the row would
            // pass with nothing shown.
            QVERIFY(!model.state().text.isEmpty());
            QCOMPARE(part<QLabel>(*content, "needsMessage")->text(), model.state().text);
        }
        QCOMPARE(shown(*content, "playingLine"), playingShown);
        if (playingShown)
            QCOMPARE(part<QLabel>(*content, "playingLine")->text(), "The game is open in its own window.");
        QCOMPARE(shown(*content, "playButton"), playShown);
        // Checked even where the button is hidden: the rows for "starting" and "playing" expect it
        // to be disabled too.
        QCOMPARE(part<QPushButton>(*content, "playButton")->isEnabled(), playEnabled);
        QCOMPARE(shown(*content, "stopButton"), !playShown);
        QCOMPARE(shown(*content, "downloadNote"), noteShown);
        // The banner, title block, controls and 3D hint are there whatever the state.
        QVERIFY(shown(*content, "controlsBox"));
        QVERIFY(shown(*content, "gameName"));
        QCOMPARE(part<QLabel>(*content, "threeDHint")->text(),
                 "This is a 3D game: it runs best on a fast computer with a dedicated graphics card.");
    }
}

void TestContentView::stopEndsTheRunAsTheUsersChoice()
{
    DrivenModel driven;
    ContentView view(prepare(driven, Kind::starting));
    QVERIFY(reach(driven, Kind::starting));
    // Past the guard against a double press on Play.
    QTest::qWait(int(PlayArea::stopGuard.count()) + 100);
    QTest::mouseClick(part<QPushButton>(view, "stopButton"), Qt::LeftButton);
    // The request is registered within the click, while the work itself ends later and is waited
    // for below.
    QVERIFY(driven.model->cancelRequested());
    QTRY_VERIFY_WITH_TIMEOUT(!driven.model->workHeld(), 5000);
    QCOMPARE(driven.model->state(), AppState::ready());
    // A run stopped by the user goes back to ready and leaves no failure behind.
    QVERIFY(!driven.model->failure());
    QVERIFY(shown(view, "playButton"));
    QVERIFY(!shown(view, "stopButton"));
}

// Without controls the box shows one line that points to the README. Otherwise each control gets a
// bullet and keeps its place, so "F10: menu" becomes "• F10: menu" as the last of eight.
void TestContentView::titleAndControlsFollowTheProject_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none listed") << QStringList {} << QStringList { "The README does not list controls: see README." };
    const QStringList eight { "Left click: select", "Right click: move", "Drag: select many",
                              "A: attack",          "S: stop",           "H: hold",
                              "Space: pause",       "F10: menu" };
    QStringList bullets;
    for (const QString& control : eight)
        bullets.append("• " + control);
    QTest::newRow("eight, in their order") << eight << bullets;
}

void TestContentView::titleAndControlsFollowTheProject()
{
    QFETCH(QStringList, controls);
    QFETCH(QStringList, lines);
    TestFiles::clearLauncherFolder();
    ProjectInfo cached;
    cached.name = "Tarvel Nights";
    cached.tagline = "Night-time battles on the river.";
    cached.licenseName = "GPL-3.0";
    cached.copyright = "Copyright © 2025 The Tarvel team";
    cached.controls = controls;
    // Written before the model is made, which then starts with this description and needs no
    // download.
    TestFiles::write(LauncherFolder::root() + "/info.json", cached.toJson());
    RecordingDesktop desktop;
    AppModel model(desktop, CodeHost { "http", "127.0.0.1:1" });
    ContentView view(model);

    QCOMPARE(part<ControlsBox>(view, "controlsBox")->lines(), lines);
    QCOMPARE(part<QLabel>(view, "gameName")->text(), "Tarvel Nights");
    QCOMPARE(part<QLabel>(view, "tagline")->text(), "Night-time battles on the river.");
    QCOMPARE(part<QLabel>(view, "licenceLine")->text(), "GPL-3.0 · Copyright © 2025 The Tarvel team");

    // Removing everything brings back the placeholder description, and the view follows.
    desktop.answers.enqueue(0);
    // The labels are compared right after the call, without running the event loop, so the view
    // has to be updated within it.
    model.removeEverything();
    const ProjectInfo& placeholder = ProjectInfo::placeholder();
    QCOMPARE(part<QLabel>(view, "gameName")->text(), placeholder.name);
    QCOMPARE(part<QLabel>(view, "tagline")->text(), placeholder.tagline);
    QCOMPARE(part<QLabel>(view, "licenceLine")->text(), placeholder.licenseName + " · " + placeholder.copyright);
    QCOMPARE(part<ControlsBox>(view, "controlsBox")->lines(),
             QStringList { "The README does not list controls: see README." });
}

// The framing decides what can be shown: with an announced length there is a share of the total,
// without one there are only bytes received and speed.
void TestContentView::progressFollowsTheDownload_data()
{
    QTest::addColumn<HttpTestServer::Framing>("framing");
    QTest::addColumn<bool>("determinate");
    QTest::newRow("length announced") << HttpTestServer::Framing::ContentLength << true;
    QTest::newRow("length not announced") << HttpTestServer::Framing::UntilClose << false;
}

void TestContentView::progressFollowsTheDownload()
{
    QFETCH(HttpTestServer::Framing, framing);
    QFETCH(bool, determinate);
    TestFiles::clearLauncherFolder();
    DrivenModel driven;
    serveSlowGame(*driven.server, framing);
    AppModel& model = driven.make();
    ContentView view(model);
    // These pointers are fetched once and used throughout, so the view has to update the same
    // widgets and not replace them.
    auto* bar = part<QProgressBar>(view, "progressBar");
    auto* detail = part<QLabel>(view, "detailLine");
    model.play();

    // Some bytes in, well before the end.
    QTRY_VERIFY_WITH_TIMEOUT(detail->isVisibleTo(&view) && !detail->text().startsWith("0 bytes"), 10000);
    QVERIFY(shown(view, "progressBar"));
    QCOMPARE(bar->accessibleName(), "Progress");
    // No events are handled between the wait and this line, so the label and the model's text
    // describe the same moment of the download.
    QCOMPARE(detail->text(), model.detail());
    QCOMPARE(part<QLabel>(view, "stepLine")->text(), "Step 1 of 3 · Downloading the game");
    if (determinate) {
        // At a tenth of the file the line could read "40.0 kB of 400.0 kB (10 %) · 20.0 kB/s ·
        // about 18 s left": 360000 bytes remain at 20000 per second. A kB is 1000 bytes here. The
        // time left is optional in the pattern.
        QVERIFY2(QRegularExpression("^[0-9.]+ (bytes|kB) of 400\\.0 kB \\([0-9]+ %\\) · [0-9.]+ (bytes|kB)/s"
                                    "( · about [0-9]+ s left)?$")
                     .match(detail->text())
                     .hasMatch(),
                 qPrintable(detail->text()));
        QCOMPARE(bar->minimum(), 0);
        QVERIFY(bar->maximum() > 0);
        // Retried because the first bytes can be too small a share to round up to one step of the
        // bar.
        QTRY_VERIFY(bar->value() > 0);
        // The bar shows the model's fraction scaled to its own range: with a maximum of 1000, a
        // progress of 0.1 would give 100.
        QCOMPARE(bar->value(), qRound(*model.progress() * bar->maximum()));
        QVERIFY(bar->value() < bar->maximum());
    } else {
        // With the total unknown, the line must carry no size to reach, no percentage and no time
        // left.
        QVERIFY2(QRegularExpression("^[0-9.]+ (bytes|kB) · [0-9.]+ (bytes|kB)/s$").match(detail->text()).hasMatch(),
                 qPrintable(detail->text()));
        // Qt's indeterminate bar is the empty range.
        QCOMPARE(bar->maximum(), 0);
    }

    QTest::mouseClick(part<QPushButton>(view, "cancelButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!model.workHeld(), 5000);
    // A cancelled first download leaves the model where it began, not in the state that asks the
    // user for something.
    QCOMPARE(model.state(), AppState::notDownloaded());
    QCOMPARE(model.log().lines().last(), "• Cancelled");
    QVERIFY(!shown(view, "progressBar"));
}

// Each row pairs a button's object name with the class of the sheet it opens. The class name is
// read from the meta-object, so it follows a renamed class.
void TestContentView::bottomRowOpensEachSheetOnce_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("sheetClass");
    QTest::newRow("Show log") << QByteArray("showLogButton") << LogView::staticMetaObject.className();
    QTest::newRow("Settings") << QByteArray("settingsButton") << SettingsView::staticMetaObject.className();
    QTest::newRow("About") << QByteArray("aboutButton") << AboutView::staticMetaObject.className();
}

void TestContentView::bottomRowOpensEachSheetOnce()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, sheetClass);
    TestFiles::clearLauncherFolder();
    RecordingDesktop desktop;
    AppModel model(desktop, CodeHost { "http", "127.0.0.1:1" });
    QWidget window;
    // The window owns the view and is declared after the model, so both are gone before the model
    // is destroyed.
    auto* view = new ContentView(model, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Looks again at each call and counts visible sheets of the row's class, so one that is closed
    // but not yet deleted does not count.
    const auto sheets = [&window, &sheetClass] {
        QList<QDialog*> found;
        for (QDialog* dialog : window.findChildren<QDialog*>())
            if (sheetClass == dialog->metaObject()->className() && dialog->isVisible())
                found.append(dialog);
        return found;
    };
    auto* opener = part<QPushButton>(*view, button.constData());
    QCOMPARE(opener->accessibleName(), opener->text());

    QTest::mouseClick(opener, Qt::LeftButton);
    QCOMPARE(sheets().size(), 1);
    QDialog* sheet = sheets().first();
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    // The sheet belongs to the top-level window and not to the view inside it.
    QCOMPARE(sheet->parentWidget(), &window);
    // Opening it again while it is shown does not stack a second one.
    QMetaObject::invokeMethod(opener, &QPushButton::click);
    QCOMPARE(sheets().size(), 1);

    // A QPointer becomes null when its object is destroyed. It shows that a closed sheet is really
    // deleted, not just hidden, and the retry allows for deletion at a later turn of the event
    // loop.
    const QPointer<QDialog> closed(sheet);
    sheet->reject();
    QTRY_VERIFY(!closed);
    // Once the first sheet is gone, the button must open a new one. This catches a guard against
    // stacking that stays set after closing.
    QTest::mouseClick(opener, Qt::LeftButton);
    QCOMPARE(sheets().size(), 1);
    sheets().first()->reject();
}

TARVEL_WIDGETS_TEST_MAIN(TestContentView)
#include "tst_ContentView.moc"
