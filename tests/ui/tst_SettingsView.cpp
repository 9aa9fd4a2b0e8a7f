/*
 * Drives the settings sheet the way a user does, with clicks and keys, and compares what happens
 * with the AppModel behind it, the files on disk and the calls a recording desktop noted. Before a
 * test runs, init() empties the launcher folder and makes a new desktop. The tests create the
 * model first and the sheet after it, so the sheet is destroyed before the model it was given.
 * Work in the background is waited for with the QTRY macros, which keep the event loop running.
 */
#include "GameServer.h"
#include "LayoutProbe.h"
#include "PlayRun.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/ByteCount.h"
#include "base/LauncherFolder.h"
#include "base/Paths.h"
#include "core/AppModel.h"
#include "core/SettingsStore.h"
#include "engine/EngineSpec.h"
#include "ui/PlatformTexts.h"
#include "ui/SettingsView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Port 1 on the loopback address normally refuses connections, so a download that a test sets off
// ends without touching the internet.
const CodeHost closedPort { "http", "127.0.0.1:1" };
// These texts are also the keys that control() searches by, so a label changed in the sheet has to
// be changed here as well.
const QString updateText = "Update the game (download again, keep saves)";
const QString reinstallText = "Reinstall (game and engine)";
const QString checkText = "Check the installed files";
// The order counts: tests walk down this list by key, and three steps from "Game default" end at
// "1920 × 1080".
const QStringList resolutionLabels { "Game default", "1280 × 720", "1600 × 900", "1920 × 1080", "2560 × 1440" };

// Notes whether the sheet was still open when each alert was shown.
class WatchingDesktop : public RecordingDesktop
{
public:
    int showAlert(const Alert& alert) override
    {
        // Noted before the base class answers, so the entry tells how things stood when the alert
        // came up. Without a sheet the entry is false.
        sheetOpenDuringAlert.append(sheet && sheet->isVisible());
        return RecordingDesktop::showAlert(alert);
    }

    // The desktop is a member of the test class and outlives the sheet, a local of the test
    // function. QPointer turns null when the sheet is destroyed, so nothing dangles.
    QPointer<QWidget> sheet;
    // One entry for each alert, in the order shown.
    QList<bool> sheetOpenDuringAlert;
};

// In the language the test runs in, so that the layout test reads the sheet in each.
QString removeText(qint64 bytes)
{
    // Context and source text have to equal the sheet's own, or the lookup would miss the
    // translation. The size is filled in after translating: 1500000 bytes read "Remove everything
    // (frees 1.5 MB)" in English.
    return QCoreApplication::translate("SettingsView", "Remove everything (frees %1)").arg(ByteCount::format(bytes));
}

QString engineFolder()
{
    return LauncherFolder::root() + "/Engine";
}

QString gameFolder()
{
    return LauncherFolder::root() + "/Game";
}

// A control of the sheet by its accessible name.
template<class Control = QWidget> Control* control(SettingsView& sheet, const QString& name)
{
    // The search covers the whole widget tree and the first match wins. A narrower Control type
    // keeps out widgets of another kind that carry the same accessible name.
    for (Control* candidate : sheet.findChildren<Control*>()) {
        if (candidate->accessibleName() == name)
            return candidate;
    }
    // Null is a usable answer: it says that no control of this type has the name.
    return nullptr;
}

QPushButton* removeButton(SettingsView& sheet)
{
    // Looked up by object name, because the label and the accessible name change with the measured
    // size.
    return sheet.findChild<QPushButton*>("removeButton");
}

// The game and the engine on disk with the manifests an installation writes; `damage` then changes one byte of the
// game, which only reading the files finds. Returns how many files the manifests list.
qint64 installWithManifests(bool damage)
{
    GameServer::installOnDisk("play stay\n");
    // The manifests are written while the files are intact. Written after the damage, they would
    // record the changed byte as correct and a check would find nothing wrong.
    TestFiles::writeManifestOf(gameFolder());
    TestFiles::writeManifestOf(EngineSpec(GameServer::release).folder());
    if (damage)
        TestFiles::write(gameFolder() + "/godot-tarvel-main/README.md", "# Tarvel\nA real-time strategy gamE.\n");
    // Counted on disk instead of written as a number, so the expected summary follows whatever
    // installOnDisk() lays out.
    return TestFiles::filesBelow(gameFolder()).size() + TestFiles::filesBelow(engineFolder()).size();
}

QLabel* checkSummary(SettingsView& sheet)
{
    // Both summaries, for intact and for damaged files, contain these two words. The button "Check
    // the installed files" has them too, but it is no QLabel and so is not looked at.
    for (QLabel* candidate : sheet.findChildren<QLabel*>()) {
        if (candidate->text().contains("installed files"))
            return candidate;
    }
    // Tests take null as proof that the sheet shows no result of a check.
    return nullptr;
}

QList<QPushButton*> maintenanceButtons(SettingsView& sheet)
{
    // The buttons that change the installation, and which the sheet therefore disables while the
    // model is busy. The check button is left out, since it can be disabled for a reason of its
    // own: no manifests.
    return { control<QPushButton>(sheet, updateText), control<QPushButton>(sheet, reinstallText), removeButton(sheet) };
}

// The model in the middle of long work. The engine's checksum list trickles in, so its download lasts until
// cancelled; the game stays open until it is terminated.
struct BusyModel
{
    // Returns once the model has reached the phase, so a test can look at the sheet straight away.
    BusyModel(RecordingDesktop& desktop, const QString& phase)
    {
        // 100000 bytes at 1000 a second take 100 seconds, far longer than the test needs.
        server.http().serve(GameServer::checksumListPath(),
                            { .body = QByteArray(100000, '#'), .bytesPerSecond = 1000 });
        GameServer::installOnDisk("play stay\n");
        // Without an engine play() has to download one and gets held up by the slow list. With the
        // engine in place it goes on to start the game.
        if (phase == "downloading")
            QDir(engineFolder()).removeRecursively();
        // Made after the disk is prepared, because a new model takes its state from what it finds
        // there.
        model = std::make_unique<AppModel>(desktop, server.codeHost());
        model->play();
        if (phase == "downloading")
            QTRY_VERIFY(model->state().is(AppState::Kind::downloading));
        else
            QTRY_VERIFY(model->state().is(AppState::Kind::starting));
    }

    ~BusyModel()
    {
        // Cancelling ends either phase. A test may have cancelled already; a second call on an
        // idle model changes nothing here.
        model->cancel();
        // The work ends some time after cancel() returns, so the model is kept alive until it has.
        QTRY_VERIFY(!model->busy());
    }

    // Declared before the model, so it is destroyed after it: the model does not lose its server
    // while it still exists.
    GameServer server;
    std::unique_ptr<AppModel> model;
};

} // namespace

class TestSettingsView : public QObject
{
    Q_OBJECT
private slots:
    // Pins the default number format, so expected sizes do not depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // QTest calls this before each test function, and again for each data row.
    void init();
    // The text scale is global and would carry over into the next test. Resetting it here works
    // after a failed check as well, since QTest still calls cleanup().
    void cleanup() { LayoutProbe::setTextScale(1); }

    void showsTheSettingsAndTheirChoices();
    void choicesAreStoredAndShownAgain();
    void busyModelDisablesOnlyTheMaintenance_data();
    void busyModelDisablesOnlyTheMaintenance();
    void removeLabelFollowsTheFolderSize();
    void maintenanceActsThenCloses_data();
    void maintenanceActsThenCloses();
    void folderButtonsKeepTheSheetOpen();
    void returnClosesTheSheet_data();
    void returnClosesTheSheet();
    void textsFitAtEveryTextSize_data();
    void textsFitAtEveryTextSize();
    void tabFollowsTheSheetTopToBottom();
    void graphicsChoiceIsStoredAndShown();
    void switchingBackToAutomaticStopsPassingIt();
    void checkShowsWhatItFound_data();
    void checkShowsWhatItFound();
    void checkWithNothingToCompareIsUnavailable();
    void cancelEndsTheCheck();
    void closingTheSheetEndsTheCheck();
    void repairActsThenCloses();

private:
    // Replaced in init(). The models that were given the old desktop are locals of the test
    // functions, so they are gone by then.
    std::unique_ptr<WatchingDesktop> m_desktop;
};

void TestSettingsView::init()
{
    // Cleaned before the test and not after it, so leftovers of an interrupted run do no harm.
    TestFiles::clearLauncherFolder();
    m_desktop = std::make_unique<WatchingDesktop>();
}

void TestSettingsView::showsTheSettingsAndTheirChoices()
{
    AppModel model(*m_desktop, closedPort);
    // Set explicitly, because settings are stored and a new model reads back what an earlier one
    // left.
    model.setFullscreen(false);
    model.setResolution(ResolutionChoice::gameDefault);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(control<QPushButton>(sheet, "Windowed")->isChecked());
    QVERIFY(!control<QPushButton>(sheet, "Fullscreen")->isChecked());
    auto* resolution = control<QComboBox>(sheet, "Resolution");
    QStringList labels;
    for (int i = 0; i < resolution->count(); ++i)
        labels.append(resolution->itemText(i));
    QCOMPARE(labels, resolutionLabels);
    QCOMPARE(resolution->currentText(), "Game default");
    // revealLabel() without an argument speaks for the host, so the expected text ties this check
    // to a machine where the Linux wording applies.
    QCOMPARE(control<QPushButton>(sheet, PlatformTexts::revealLabel())->text(), "Show in File Manager");
    // The width at normal text size. With larger text the sheet may grow, so
    // textsFitAtEveryTextSize() treats 420 as a lower limit.
    QCOMPARE(sheet.width(), 420);
    // Nothing downloaded: the remove button frees nothing, and nothing stops it.
    QTRY_COMPARE(removeButton(sheet)->text(), removeText(0));
    for (QPushButton* maintenance : maintenanceButtons(sheet))
        QVERIFY(maintenance->isEnabled());
}

void TestSettingsView::choicesAreStoredAndShownAgain()
{
    {
        // The block destroys this model and sheet before the next pair is made, so the later
        // checks can get their values from the stored settings alone.
        AppModel model(*m_desktop, closedPort);
        model.setFullscreen(false);
        model.setResolution(ResolutionChoice::gameDefault);
        SettingsView sheet(model);
        sheet.open();
        QTest::mouseClick(control<QPushButton>(sheet, "Fullscreen"), Qt::LeftButton);
        QCOMPARE(model.fullscreen(), true);
        auto* resolution = control<QComboBox>(sheet, "Resolution");
        // The combo box starts at "Game default", so the keys step through 1280 × 720 and 1600 ×
        // 900 to 1920 × 1080.
        resolution->setFocus();
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(resolution, Qt::Key_Down);
        QCOMPARE(resolution->currentText(), "1920 × 1080");
        QCOMPARE(model.resolution(), ResolutionChoice::r1080);
    }
    // A new model reads the stored settings, and a new sheet shows them.
    AppModel model(*m_desktop, closedPort);
    // Checked before a sheet exists, so a failure here points at the storing and not at the
    // display.
    QCOMPARE(model.resolution(), ResolutionChoice::r1080);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(control<QPushButton>(sheet, "Fullscreen")->isChecked());
    QCOMPARE(control<QComboBox>(sheet, "Resolution")->currentText(), "1920 × 1080");
    // The model's own changes show too.
    model.setFullscreen(false);
    QVERIFY(control<QPushButton>(sheet, "Windowed")->isChecked());
}

void TestSettingsView::busyModelDisablesOnlyTheMaintenance_data()
{
    // BusyModel compares this with "downloading"; another value leads to the starting phase.
    QTest::addColumn<QString>("phase");
    QTest::newRow("downloading") << "downloading";
    QTest::newRow("game starting") << "starting";
}

void TestSettingsView::busyModelDisablesOnlyTheMaintenance()
{
    QFETCH(QString, phase);
    // Declared ahead of the sheet, so the sheet goes first and BusyModel can then cancel and wait
    // in its destructor.
    BusyModel busy(*m_desktop, phase);
    AppModel& model = *busy.model;
    // A known starting point: one press of Down must then give 1280 × 720.
    model.setResolution(ResolutionChoice::gameDefault);
    SettingsView sheet(model);
    sheet.open();
    for (QPushButton* maintenance : maintenanceButtons(sheet))
        QVERIFY(!maintenance->isEnabled());
    // Everything else still works.
    QTest::mouseClick(control<QPushButton>(sheet, "Fullscreen"), Qt::LeftButton);
    QCOMPARE(model.fullscreen(), true);
    QTest::mouseClick(control<QPushButton>(sheet, "Windowed"), Qt::LeftButton);
    QCOMPARE(model.fullscreen(), false);
    auto* resolution = control<QComboBox>(sheet, "Resolution");
    resolution->setFocus();
    QTest::keyClick(resolution, Qt::Key_Down);
    QCOMPARE(model.resolution(), ResolutionChoice::r720);
    // The game is on disk in both phases, as the downloading one removes just the engine, so there
    // is a folder to reveal.
    QTest::mouseClick(control<QPushButton>(sheet, PlatformTexts::revealLabel()), Qt::LeftButton);
    QCOMPARE(m_desktop->revealed, QStringList { LauncherFolder::root() });
    QTest::mouseClick(control<QPushButton>(sheet, "Show saves"), Qt::LeftButton);
    // The alert shows that the click got through; a disabled button would have left the list
    // empty.
    QCOMPARE(m_desktop->alerts.size(), 1);
    // Done closes the sheet and leaves a download or a game alone. A file check is different and
    // ends with the sheet, as closingTheSheetEndsTheCheck() shows.
    QTest::mouseClick(control<QPushButton>(sheet, "Done"), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    // The work goes on, and when it ends the buttons are back.
    QVERIFY(model.busy());
    model.cancel();
    QTRY_VERIFY(!model.busy());
    // The sheet is closed by now, yet its buttons must still follow the model, so that they are
    // right when it is opened again.
    for (QPushButton* maintenance : maintenanceButtons(sheet))
        QVERIFY(maintenance->isEnabled());
}

void TestSettingsView::removeLabelFollowsTheFolderSize()
{
    GameServer::installOnDisk({});
    TestFiles::write(gameFolder() + "/godot-tarvel-main/map.bin", QByteArray(1500000, 'm'));
    AppModel model(*m_desktop, closedPort);
    QCOMPARE(model.state(), AppState::ready());
    SettingsView sheet(model);
    sheet.open();
    // Measured with the same function the expected text relies on. The label is then waited for,
    // because it need not be up to date when open() returns.
    const qint64 installed = Paths::folderSize(LauncherFolder::root());
    // Makes sure the large file was counted; without this, two equally wrong sizes could still
    // match.
    QVERIFY(installed > 1500000);
    QTRY_COMPARE(removeButton(sheet)->text(), removeText(installed));
    QCOMPARE(removeButton(sheet)->accessibleName(), removeText(installed));

    // While the sheet is open: the game's folder goes, and the model notices.
    QDir(gameFolder()).removeRecursively();
    // The folder was deleted without the model taking part. This call makes it look again, and the
    // label has to follow without the sheet being reopened.
    model.refreshState();
    QCOMPARE(model.state(), AppState::notDownloaded());
    const qint64 engineOnly = Paths::folderSize(LauncherFolder::root());
    QVERIFY(engineOnly < installed);
    QTRY_COMPARE(removeButton(sheet)->text(), removeText(engineOnly));

    // Opened again, the sheet measures again.
    sheet.accept();
    // Added while the sheet is closed and without a refreshState(), so the new size has to come
    // from opening the sheet.
    TestFiles::write(LauncherFolder::root() + "/Engine/extra.bin", QByteArray(2000000, 'e'));
    sheet.open();
    QTRY_COMPARE(removeButton(sheet)->text(), removeText(Paths::folderSize(LauncherFolder::root())));
}

void TestSettingsView::maintenanceActsThenCloses_data()
{
    QTest::addColumn<QString>("button");
    // The index of the alert button to press: 0 goes ahead, 1 cancels. The rows without an alert
    // leave the queued answer unused.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("gameKept");
    QTest::addColumn<bool>("engineKept");
    // Also the length of the expected sheetOpenDuringAlert list: 1 stands for { true }, 0 for an
    // empty list.
    QTest::addColumn<int>("alerts");
    QTest::addColumn<bool>("workStarted");
    // Right after the click an update has removed the game and kept the engine, while a reinstall
    // has removed both. In either case the model is already busy fetching again.
    QTest::newRow("update") << updateText << 0 << false << true << 0 << true;
    QTest::newRow("reinstall") << reinstallText << 0 << false << false << 0 << true;
    // Removing is finished when the click returns, so no work is left running.
    QTest::newRow("remove, confirmed") << "Remove everything" << 0 << false << false << 1 << false;
    // The sheet closes after a cancelled removal too; the test expects it hidden for this row as
    // for the others.
    QTest::newRow("remove, cancelled") << "Remove everything" << 1 << true << true << 1 << false;
}

void TestSettingsView::maintenanceActsThenCloses()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    QFETCH(bool, gameKept);
    QFETCH(bool, engineKept);
    QFETCH(int, alerts);
    QFETCH(bool, workStarted);
    GameServer::installOnDisk({});
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    m_desktop->sheet = &sheet;
    // Queued before the click, since the alert is answered while the click is still being handled.
    m_desktop->answers.enqueue(answer);
    sheet.open();
    // The row gives just the beginning of the remove button's label, because the rest is a size.
    QPushButton* pressed = button.startsWith("Remove") ? removeButton(sheet) : control<QPushButton>(sheet, button);
    QTest::mouseClick(pressed, Qt::LeftButton);

    QVERIFY(!sheet.isVisible());
    // Checked without waiting: the deletion has to be done by the time the click returns.
    QCOMPARE(QFileInfo::exists(gameFolder()), gameKept);
    QCOMPARE(QFileInfo::exists(engineFolder()), engineKept);
    QCOMPARE(m_desktop->alerts.size(), alerts);
    // The confirmation is answered over the open sheet.
    QCOMPARE(m_desktop->sheetOpenDuringAlert, QList<bool>(alerts, true));
    QCOMPARE(model.busy(), workStarted);
    // Rows that started work must let it end before the model is destroyed; for the others both
    // lines pass at once.
    model.cancel();
    QTRY_VERIFY(!model.busy());
}

void TestSettingsView::folderButtonsKeepTheSheetOpen()
{
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QTest::mouseClick(control<QPushButton>(sheet, PlatformTexts::revealLabel()), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(sheet, "Show saves"), Qt::LeftButton);
    QCOMPARE(m_desktop->alerts.size(), 2);
    QCOMPARE(m_desktop->alerts[0].message, "Nothing downloaded yet");
    QCOMPARE(m_desktop->alerts[1].message, "No saves yet");
    QVERIFY(sheet.isVisible());
    // The files appear without a refreshState(), and the next click must still find them.
    GameServer::installOnDisk({});
    QTest::mouseClick(control<QPushButton>(sheet, PlatformTexts::revealLabel()), Qt::LeftButton);
    // A single entry also shows that the first click, with nothing on disk, revealed nothing.
    QCOMPARE(m_desktop->revealed, QStringList { LauncherFolder::root() });
    QVERIFY(sheet.isVisible());
}

void TestSettingsView::returnClosesTheSheet_data()
{
    // An accessible name, or one of the short keys "update", "reinstall" and "remove", which the
    // test maps to the maintenance buttons.
    QTest::addColumn<QString>("focused");
    // Return presses Done whichever control has the focus, never the focused button itself.
    for (const char* name : { "Windowed", "Fullscreen", "Resolution", "Automatic", "Compatibility (OpenGL)", "update",
                              "reinstall", "remove", "Show in File Manager", "Show saves", "Done" })
        QTest::newRow(name) << QString(name);
}

void TestSettingsView::returnClosesTheSheet()
{
    QFETCH(QString, focused);
    // With a game on disk, a maintenance button pressed by mistake would leave a trace that the
    // last check finds.
    GameServer::installOnDisk({});
    AppModel model(*m_desktop, closedPort);
    // The opposite of what pressing "Fullscreen" or "Compatibility (OpenGL)" would set, so a
    // wrongly pressed choice shows up below.
    model.setFullscreen(false);
    model.setGraphics(GraphicsChoice::Mode::automatic);
    SettingsView sheet(model);
    sheet.open();
    const QMap<QString, QWidget*> maintenance { { "update", control(sheet, updateText) },
                                                { "reinstall", control(sheet, reinstallText) },
                                                { "remove", removeButton(sheet) } };
    // The map wins for the short keys. For other names it has no entry, and the control found by
    // accessible name is used.
    QWidget* target = maintenance.value(focused, control(sheet, focused));
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!sheet.isVisible());
    // Accepted tells closing through Done apart from a sheet that was dismissed.
    QCOMPARE(sheet.result(), QDialog::Accepted);
    QVERIFY(m_desktop->alerts.isEmpty());
    QVERIFY(m_desktop->revealed.isEmpty());
    QVERIFY(!model.busy());
    QCOMPARE(model.fullscreen(), false);
    QCOMPARE(model.graphics(), GraphicsChoice::Mode::automatic);
    QVERIFY(QFileInfo::exists(gameFolder()));
}

void TestSettingsView::textsFitAtEveryTextSize_data()
{
    QTest::addColumn<double>("textScale");
    QTest::addColumn<bool>("damageFound");
    QTest::newRow("desktop text") << 1.0 << false;
    QTest::newRow("150 % text") << 1.5 << false;
    QTest::newRow("desktop text, damage found") << 1.0 << true;
    QTest::newRow("150 % text, damage found") << 1.5 << true;
}

// The sheet is as wide as its longest button needs, and as high as its texts need at that width.
void TestSettingsView::textsFitAtEveryTextSize()
{
    QFETCH(double, textScale);
    QFETCH(bool, damageFound);
    // Something to measure, so that the remove button shows a size of several digits.
    installWithManifests(damageFound);
    TestFiles::write(gameFolder() + "/godot-tarvel-main/map.bin", QByteArray(1500000, 'm'));
    AppModel model(*m_desktop, closedPort);
    // Set before the sheet is made, so that it is built and laid out with the larger text.
    LayoutProbe::setTextScale(textScale);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // Waits for the final label, as the size makes the button's text longer and so affects the
    // width being tested.
    QTRY_COMPARE(removeButton(sheet)->text(), removeText(Paths::folderSize(LauncherFolder::root())));
    if (damageFound) {
        model.checkFiles();
        // Found by its name, as the layout is checked in every language.
        QTRY_VERIFY(sheet.findChild<QPushButton*>("repairButton")->isVisible());
    }
    QVERIFY(sheet.width() >= 420);
    // The probe gets the measurement as a function and runs it itself. An empty list means a pass;
    // otherwise its entries become the failure message.
    const QStringList outside = LayoutProbe::onceLaidOut([&sheet] { return LayoutProbe::outsideWidth(sheet); });
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    const QStringList clipped = LayoutProbe::onceLaidOut([&sheet] { return LayoutProbe::clippedTexts(sheet); });
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
}

void TestSettingsView::tabFollowsTheSheetTopToBottom()
{
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    // Keyboard focus moves between widgets in an active window, so the Tab round cannot begin
    // earlier.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    control(sheet, "Windowed")->setFocus();
    // Nothing is installed, so the check button is disabled and Tab passes it by. That leaves
    // window mode, resolution, graphics, update, reinstall, remove, reveal, saves and Done: nine
    // stops.
    const QList<QWidget*> visited = LayoutProbe::tabRound();
    // Every control of the sheet, from Windowed to Done; the two window modes are one stop, as a group of choices
    // is, and the arrow keys move between them; so are the two graphics choices.
    QCOMPARE(visited.size(), 9);
    // The same widgets sorted by where they stand on the sheet; equal lists mean that Tab follows
    // the layout.
    QCOMPARE(visited, LayoutProbe::readingOrder(visited, sheet));
}

void TestSettingsView::graphicsChoiceIsStoredAndShown()
{
    // A value left in the store would hide the default, which is what the first checks look at.
    SettingsStore::open().remove("graphics");
    {
        AppModel model(*m_desktop, closedPort);
        SettingsView sheet(model);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        QWidget* graphics = control(sheet, "Graphics");
        QVERIFY(graphics);
        // The form layout knows which label belongs to the row's widget, so this checks the
        // pairing and not just that the word appears somewhere.
        auto* label = qobject_cast<QLabel*>(sheet.findChild<QFormLayout*>()->labelForField(graphics));
        QVERIFY(label);
        QCOMPARE(label->text(), "Graphics");
        auto* automatic = control<QPushButton>(sheet, "Automatic");
        auto* compatibility = control<QPushButton>(sheet, "Compatibility (OpenGL)");
        QCOMPARE(automatic->parentWidget(), graphics);
        QCOMPARE(compatibility->parentWidget(), graphics);
        QVERIFY(automatic->isChecked());
        QVERIFY(!compatibility->isChecked());

        // From the keyboard: Tab from the size reaches the checked choice, and an arrow key picks the other.
        control(sheet, "Resolution")->setFocus();
        // Sent to whichever widget has the focus, as a real key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), automatic);
        QTest::keyClick(automatic, Qt::Key_Right);
        QVERIFY(compatibility->isChecked());
        QCOMPARE(model.graphics(), GraphicsChoice::Mode::compatibility);
        // Stored as a word, and already while the sheet is open. Renaming it would make stored
        // choices unreadable.
        QCOMPARE(SettingsStore::open().value("graphics"), QVariant("compatibility"));
    }
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(control<QPushButton>(sheet, "Compatibility (OpenGL)")->isChecked());
    // The model's own changes show too.
    model.setGraphics(GraphicsChoice::Mode::automatic);
    QVERIFY(control<QPushButton>(sheet, "Automatic")->isChecked());
}

void TestSettingsView::switchingBackToAutomaticStopsPassingIt()
{
    GameServer::installOnDisk("play stay\n");
    AppModel model(*m_desktop, closedPort);
    model.setFullscreen(false);
    model.setResolution(ResolutionChoice::gameDefault);
    model.setGraphics(GraphicsChoice::Mode::compatibility);
    model.play();
    // The first three arguments are --path, the project and --windowed, as the full list further
    // down shows; mid(3) leaves those the graphics choice adds. The wait is needed because they
    // are recorded once the game runs.
    QTRY_COMPARE(GameServer::lastPlayArguments().mid(3), QStringList({ "--rendering-driver", "opengl3" }));
    model.stopGame();
    // The first game has to be over before play() can start a second one.
    QVERIFY(PlayRun::settles(model));

    SettingsView sheet(model);
    sheet.open();
    QTest::mouseClick(control<QPushButton>(sheet, "Automatic"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(sheet, "Done"), Qt::LeftButton);
    QCOMPARE(model.graphics(), GraphicsChoice::Mode::automatic);
    QCOMPARE(SettingsStore::open().value("graphics"), QVariant("automatic"));
    // Drops the first run's record. Otherwise the wait below would succeed at once with the old
    // arguments.
    QFile::remove(GameServer::installedProject() + "/standin-play-args.txt");
    model.play();
    QTRY_VERIFY(!GameServer::lastPlayArguments().isEmpty());
    // Compares the whole list, so a leftover --rendering-driver would fail here.
    QCOMPARE(GameServer::lastPlayArguments(), QStringList({ "--path", GameServer::installedProject(), "--windowed" }));
    model.stopGame();
    QVERIFY(PlayRun::settles(model));
}

void TestSettingsView::checkShowsWhatItFound_data()
{
    QTest::addColumn<bool>("damage");
    QTest::addColumn<QString>("summary"); // %1: the files listed
    QTest::addColumn<bool>("repairOffered");
    QTest::newRow("intact") << false << "All %1 installed files are intact." << false;
    QTest::newRow("one changed byte") << true << "1 of %1 installed files are damaged." << true;
}

void TestSettingsView::checkShowsWhatItFound()
{
    QFETCH(bool, damage);
    QFETCH(QString, summary);
    QFETCH(bool, repairOffered);
    const qint64 files = installWithManifests(damage);
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    auto* check = control<QPushButton>(sheet, checkText);
    QVERIFY(check->isEnabled());
    QVERIFY(!control<QProgressBar>(sheet, "Progress")->isVisible());
    check->setFocus();
    // Space presses the focused button. Return would press Done and close the sheet, as
    // returnClosesTheSheet() shows.
    QTest::keyClick(check, Qt::Key_Space);
    // While it runs: its progress and Cancel, and the maintenance waits.
    QVERIFY(model.busy());
    // Checked without a wait: the sheet must have switched over by the time the key press returns.
    QVERIFY(control<QProgressBar>(sheet, "Progress")->isVisible());
    // The check button is disabled now and cannot keep the focus, so the sheet has to hand it to
    // Cancel.
    QVERIFY(control<QPushButton>(sheet, "Cancel")->hasFocus());
    QVERIFY(!check->isEnabled());
    for (QPushButton* maintenance : maintenanceButtons(sheet))
        QVERIFY(!maintenance->isEnabled());

    QTRY_VERIFY(!model.busy());
    QVERIFY(!control<QProgressBar>(sheet, "Progress")->isVisible());
    QVERIFY(checkSummary(sheet));
    // With one changed byte and, say, 12 listed files this reads "1 of 12 installed files are
    // damaged."
    QCOMPARE(checkSummary(sheet)->text(), summary.arg(files));
    QVERIFY(checkSummary(sheet)->isVisible());
    QCOMPARE(control<QPushButton>(sheet, "Repair")->isVisible(), repairOffered);
    // The keyboard goes on where the check left it.
    QVERIFY((repairOffered ? control<QPushButton>(sheet, "Repair") : check)->hasFocus());
    for (QPushButton* maintenance : maintenanceButtons(sheet))
        QVERIFY(maintenance->isEnabled());
    QVERIFY(sheet.isVisible());
    // The summary and Repair appear after the sheet was first laid out, so the layout is measured
    // again.
    const QStringList clipped = LayoutProbe::onceLaidOut([&sheet] { return LayoutProbe::clippedTexts(sheet); });
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
}

void TestSettingsView::checkWithNothingToCompareIsUnavailable()
{
    {
        AppModel model(*m_desktop, closedPort);
        SettingsView sheet(model);
        sheet.open();
        QVERIFY(!control<QPushButton>(sheet, checkText)->isEnabled());
    }
    // Installed before manifests were kept.
    GameServer::installOnDisk({});
    // installOnDisk() leaves out the manifests that installWithManifests() adds, so there is no
    // list to compare the files with.
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(!control<QPushButton>(sheet, checkText)->isEnabled());
    QVERIFY(!checkSummary(sheet));
}

void TestSettingsView::cancelEndsTheCheck()
{
    // Damaged on purpose: a finished check would have something to report, so the missing summary
    // below shows that a cancelled one reports nothing.
    installWithManifests(true);
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::mouseClick(control<QPushButton>(sheet, checkText), Qt::LeftButton);
    // Follows the first click directly, to catch the check while it is running.
    QTest::mouseClick(control<QPushButton>(sheet, "Cancel"), Qt::LeftButton);
    QTRY_VERIFY(!model.busy());
    QVERIFY(sheet.isVisible());
    // No outcome means that the check did not run to its end; the sheet must then show no summary.
    QVERIFY(!model.fileCheck().outcome());
    QVERIFY(!checkSummary(sheet));
    QVERIFY(!control<QProgressBar>(sheet, "Progress")->isVisible());
    QVERIFY(control<QPushButton>(sheet, checkText)->isEnabled());
    // Cancel disappears along with the progress bar, so the focus goes back to where the check was
    // started.
    QVERIFY(control<QPushButton>(sheet, checkText)->hasFocus());
}

void TestSettingsView::closingTheSheetEndsTheCheck()
{
    installWithManifests(true);
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QTest::mouseClick(control<QPushButton>(sheet, checkText), Qt::LeftButton);
    // Guards the test itself: without a running check, closing the sheet would prove nothing.
    QVERIFY(model.fileCheck().running());
    QTest::mouseClick(control<QPushButton>(sheet, "Done"), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    QTRY_VERIFY(!model.busy());
    QVERIFY(!model.fileCheck().outcome());
}

void TestSettingsView::repairActsThenCloses()
{
    installWithManifests(true);
    AppModel model(*m_desktop, closedPort);
    SettingsView sheet(model);
    sheet.open();
    QTest::mouseClick(control<QPushButton>(sheet, checkText), Qt::LeftButton);
    QTRY_VERIFY(!model.busy());
    QTest::mouseClick(control<QPushButton>(sheet, "Repair"), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    // The repair runs in the window, where its progress shows; offline it ends with its sentence.
    QVERIFY(model.busy());
    // Repairing tries the network before it gives up, which may take longer than the five seconds
    // QTRY_VERIFY waits by default.
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 20000);
    QCOMPARE(model.state(),
             AppState::needs(
                 "Some installed files are damaged or missing, and repairing them needs the internet connection."));
}

TARVEL_WIDGETS_TEST_MAIN(TestSettingsView)
#include "tst_SettingsView.moc"
