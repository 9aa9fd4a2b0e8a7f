/*
 * Plays scripted games that fail and checks when the failure panel shows, what it holds and what
 * its buttons do. Most tests go through failWithOutput(), which installs a script, plays it and
 * returns once the model is idle with a report. The panel follows the model, so its visibility is
 * waited for rather than compared at once. init() gives each test a fresh desktop and model, and
 * the windows are locals of the tests, gone before the next init() destroys the model they show.
 */
#include "GameServer.h"
#include "PlayRun.h"
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/AppModel.h"
#include "ui/FailureView.h"
#include "ui/LineListView.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The game is on disk, so playing needs no server.
const CodeHost closedPort { "http", "127.0.0.1:1" };
// compatibility() finds the button by this exact label, so it has to change together with the one
// the panel paints.
const QString compatibilityText = "Play with compatibility graphics";

// The failure panel in a window of its own, as the main window holds it.
struct Window
{
    explicit Window(AppModel& model)
        : panel(new FailureView(model, &widget))
    {
        auto* column = new QVBoxLayout(&widget);
        column->addWidget(panel);
        widget.show();
    }

    QLabel* summary() const { return panel->findChild<QLabel*>(); }
    LineListView* box() const { return panel->findChild<LineListView*>(); }
    // Takes the first button in the panel, so it relies on Copy coming before the compatibility
    // button.
    QPushButton* copy() const { return panel->findChild<QPushButton*>(); }
    QPushButton* compatibility() const
    {
        // Hidden buttons are found too, so a test has to check isVisible() itself; null means that
        // no button has this label.
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->text() == compatibilityText)
                return button;
        return nullptr;
    }

    // Declared before `panel`, because members are built in this order and the panel's constructor
    // is handed this widget.
    QWidget widget;
    // Owned by `widget`, which deletes it as its child.
    FailureView* panel;
};

// Plays a game whose engine prints `lines` and ends at once with status 1, which leaves a failure report.
void failWithOutput(AppModel& model, const QStringList& lines)
{
    // One step for each line, then the exit: { "a" } becomes "play print out a\nplay exit 1\n".
    QByteArray steps;
    for (const QString& line : lines)
        steps += "play print out " + line.toUtf8() + '\n';
    GameServer::installOnDisk(steps + "play exit 1\n");
    // init() made the model on an emptied folder, before this script was installed, so it has to
    // look again before playing.
    model.refreshState();
    model.play();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 10000);
    QVERIFY(model.failure());
}

} // namespace

class TestFailureView : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void hiddenWithoutAReport();
    void showsTheSummaryAndTheGameLines();
    void copyPutsTheReportOnTheClipboard();
    void selectedLinesCopyWithTheCopyShortcut();
    void hidesWhenTheReportIsCleared();
    void opensOnTheLastLinesInView();
    void compatibilityOfferedOnlyForAGraphicsFailure_data();
    void compatibilityOfferedOnlyForAGraphicsFailure();
    void compatibilityButtonPlaysWithThem();

private:
    // Declared before the model built on it, so that it is destroyed after the model.
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<AppModel> m_model;
};

void TestFailureView::init()
{
    // The old model goes first: it was built on the desktop replaced below, and must not outlive
    // it.
    m_model.reset();
    TestFiles::clearLauncherFolder();
    m_desktop = std::make_unique<RecordingDesktop>();
    m_model = std::make_unique<AppModel>(*m_desktop, closedPort);
}

void TestFailureView::hiddenWithoutAReport()
{
    Window window(*m_model);
    QVERIFY(!window.panel->isVisible());
    // A hidden widget takes no space in its column.
    const QMargins margins = window.widget.layout()->contentsMargins();
    QCOMPARE(window.widget.layout()->sizeHint().height(), margins.top() + margins.bottom());
}

void TestFailureView::showsTheSummaryAndTheGameLines()
{
    // Made before the failure, so the panel has to appear through the model's change and not
    // through its own constructor.
    Window window(*m_model);
    failWithOutput(*m_model, { "Loading the map", "ERROR: Vulkan device lost" });
    QTRY_VERIFY(window.panel->isVisible());
    const FailureReport report = *m_model->failure();
    QCOMPARE(window.summary()->text(), report.summary);
    QCOMPARE(window.box()->lines(), report.lines);
    // The comparison above would also hold for two empty lists; this shows that the game's output
    // got into the report.
    QVERIFY(report.lines.contains("ERROR: Vulkan device lost"));
    QCOMPARE(window.box()->height(), 140);
    QCOMPARE(window.copy()->text(), "Copy");
}

void TestFailureView::copyPutsTheReportOnTheClipboard()
{
    failWithOutput(*m_model, { "Loading the map" });
    // A panel made while the model holds a report shows it from the start.
    Window window(*m_model);
    QVERIFY(window.panel->isVisible());
    QTest::mouseClick(window.copy(), Qt::LeftButton);
    const FailureReport report = *m_model->failure();
    // Exactly one copy is recorded: summary, empty line, then the lines with no newline after the
    // last.
    QCOMPARE(m_desktop->clipboard, QStringList { report.summary + "\n\n" + report.lines.join('\n') });
}

void TestFailureView::selectedLinesCopyWithTheCopyShortcut()
{
    Window window(*m_model);
    failWithOutput(*m_model, { "first words", "second words" });
    QTRY_VERIFY(window.panel->isVisible());
    LineListView* box = window.box();
    const qsizetype row = box->lines().indexOf("second words");
    QVERIFY(row >= 0);
    // The end column is exclusive: 0 to 6 in "second words" selects "second".
    box->select(row, 0, row, 6);
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "second");
    // The shortcut writes to Qt's clipboard directly, while the Copy button goes through the
    // desktop, which therefore has recorded nothing.
    QVERIFY(m_desktop->clipboard.isEmpty());
}

void TestFailureView::hidesWhenTheReportIsCleared()
{
    Window window(*m_model);
    failWithOutput(*m_model, { "Loading the map" });
    QTRY_VERIFY(window.panel->isVisible());
    // Removing everything drops the report.
    m_desktop->answers.enqueue(0);
    m_model->removeEverything();
    // The report is gone when the call returns, so this is compared at once; only the panel is
    // given time to follow.
    QCOMPARE(m_model->failure(), std::nullopt);
    QTRY_VERIFY(!window.panel->isVisible());
}

void TestFailureView::opensOnTheLastLinesInView()
{
    // Below the fold of a scrolling window, as in the main window on a small screen.
    QScrollArea scroller;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* above = new QWidget(column);
    // Taller than the 400 pixel scroller, so the panel starts out of view and is seen only if
    // something scrolls to it.
    above->setFixedHeight(600);
    layout->addWidget(above);
    auto* panel = new FailureView(*m_model, column);
    layout->addWidget(panel);
    scroller.setWidget(column);
    // Lets the column grow when the hidden panel appears; otherwise it would keep the height it
    // had without it.
    scroller.setWidgetResizable(true);
    scroller.resize(560, 400);
    scroller.show();
    QStringList lines;
    for (int line = 1; line <= 40; ++line)
        lines.append(QString("line %1").arg(line));
    failWithOutput(*m_model, lines + QStringList { "ERROR: what went wrong" });
    QTRY_VERIFY(panel->isVisible());

    auto* box = panel->findChild<LineListView*>();
    QScrollBar* rows = box->verticalScrollBar();
    // If all the lines fitted, value and maximum would both be 0 and the next check would prove
    // nothing.
    QVERIFY(rows->maximum() > 0);
    QTRY_COMPARE(rows->value(), rows->maximum());
    QCOMPARE(box->lines().last(), "ERROR: what went wrong");
    // The whole panel, down to Copy, is in view; the summary with its hint stands above the lines.
    QPushButton* copy = panel->findChild<QPushButton*>();
    // Measures against the viewport's lower edge: in one 390 high, a point at 389 is in view and
    // one at 390 is not.
    const auto inView = [&scroller](const QWidget* widget, int y) {
        return widget->mapTo(scroller.viewport(), QPoint(0, y)).y() < scroller.viewport()->height();
    };
    QTRY_VERIFY(inView(panel, panel->height() - 1));
    QVERIFY(inView(copy, copy->height() / 2));
    QVERIFY(panel->findChild<QLabel*>()->geometry().bottom() < box->geometry().top());
}

void TestFailureView::compatibilityOfferedOnlyForAGraphicsFailure_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("compatibilityChosen");
    QTest::addColumn<bool>("offered");
    QTest::newRow("graphics") << QStringList { "ERROR: Vulkan device lost" } << false << true;
    QTest::newRow("scripts") << QStringList { "SCRIPT ERROR: Invalid call" } << false << false;
    QTest::newRow("nothing telling") << QStringList { "Loading the map" } << false << false;
    // Prints the same line as the first row, so only the graphics choice can make the difference.
    QTest::newRow("graphics, with compatibility graphics")
        << QStringList { "ERROR: Vulkan device lost" } << true << false;
}

void TestFailureView::compatibilityOfferedOnlyForAGraphicsFailure()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, compatibilityChosen);
    QFETCH(bool, offered);
    m_model->setGraphics(compatibilityChosen ? GraphicsChoice::Mode::compatibility : GraphicsChoice::Mode::automatic);
    Window window(*m_model);
    failWithOutput(*m_model, lines);
    QTRY_VERIFY(window.panel->isVisible());
    // The button exists even when it is not offered, so hidden is told apart from missing.
    QVERIFY(window.compatibility());
    QCOMPARE(window.compatibility()->isVisible(), offered);
    // Copy stays where it was, the first button.
    QCOMPARE(window.copy()->text(), "Copy");
}

void TestFailureView::compatibilityButtonPlaysWithThem()
{
    m_model->setGraphics(GraphicsChoice::Mode::automatic);
    // The first play fails on Vulkan and leaves a report; the one with compatibility graphics gets
    // past that step and stays running.
    GameServer::installOnDisk("play vulkan-fails\nplay stay\n");
    m_model->refreshState();
    Window window(*m_model);
    // Keyboard focus exists only in the active window, and the Tab check below depends on it.
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    m_model->play();
    QVERIFY(PlayRun::settles(*m_model));
    QTRY_VERIFY(window.panel->isVisible());
    QPushButton* button = window.compatibility();
    QVERIFY(button->isVisible());
    // From the keyboard: Tab reaches it, and Space presses it.
    window.copy()->setFocus();
    QTest::keyClick(window.copy(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    QTRY_VERIFY(m_model->gameRunning());
    // The first three arguments are skipped; exactly these two have to follow.
    QTRY_COMPARE(GameServer::lastPlayArguments().mid(3), QStringList({ "--rendering-driver", "opengl3" }));
    QTRY_VERIFY(!window.panel->isVisible());
    // The script stays until stopped, and the model's work has to end before the test does.
    m_model->stopGame();
    QVERIFY(PlayRun::settles(*m_model));
}

TARVEL_WIDGETS_TEST_MAIN(TestFailureView)
#include "tst_FailureView.moc"
