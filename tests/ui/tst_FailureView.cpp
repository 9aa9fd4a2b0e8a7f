#include "GameServer.h"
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
#include <QVBoxLayout>

namespace {

// The game is on disk, so playing needs no server.
const CodeHost closedPort { "http", "127.0.0.1:1" };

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
    QPushButton* copy() const { return panel->findChild<QPushButton*>(); }

    QWidget widget;
    FailureView* panel;
};

// Plays a game whose engine prints `lines` and ends at once with status 1, which leaves a failure report.
void failWithOutput(AppModel& model, const QStringList& lines)
{
    QByteArray steps;
    for (const QString& line : lines)
        steps += "play print out " + line.toUtf8() + '\n';
    GameServer::installOnDisk(steps + "play exit 1\n");
    model.refreshState();
    model.play();
    QTRY_VERIFY_WITH_TIMEOUT(!model.workHeld(), 10000);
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

private:
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<AppModel> m_model;
};

void TestFailureView::init()
{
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
    Window window(*m_model);
    failWithOutput(*m_model, { "Loading the map", "ERROR: Vulkan device lost" });
    QTRY_VERIFY(window.panel->isVisible());
    const FailureReport report = *m_model->failure();
    QCOMPARE(window.summary()->text(), report.summary);
    QCOMPARE(window.box()->lines(), report.lines);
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
    box->select(row, 0, row, 6);
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "second");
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
    QCOMPARE(m_model->failure(), std::nullopt);
    QTRY_VERIFY(!window.panel->isVisible());
}

TARVEL_WIDGETS_TEST_MAIN(TestFailureView)
#include "tst_FailureView.moc"
