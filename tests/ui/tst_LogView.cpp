/*
 * Runs the log sheet on a real model with a recording desktop and checks what its line box shows,
 * selects and copies while the log grows, overflows or is emptied. Lines go into the model's log,
 * and the box takes them over later, when the event loop runs; checks after a change to an open
 * sheet therefore wait with QTRY_COMPARE. The sheet's Copy and Show Log Files buttons act through
 * the desktop object, which records the calls, whereas the copy shortcut in the box uses the
 * application's clipboard.
 */
#include "RecordingDesktop.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/LauncherFolder.h"
#include "core/AppModel.h"
#include "ui/LineListView.h"
#include "ui/LogView.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The model needs a code host; this one is on the loopback interface, so requests to it stay on
// this machine.
const CodeHost closedPort { "http", "127.0.0.1:1" };

// Both ends are included: 1 to 3 gives three lines, and a range with from above to gives none.
QStringList numberedLines(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

// One append per line, in contrast to appendOutput(), which takes many lines in one batch.
void appendAll(LogStore& log, const QStringList& lines)
{
    for (const QString& line : lines)
        log.append(line);
}

LineListView* box(LogView& view)
{
    return view.findChild<LineListView*>();
}

// Matches the whole text exactly and gives null when no button has it.
QPushButton* button(LogView& view, const QString& text)
{
    for (QPushButton* candidate : view.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// The middle of a row of the box, `x` pixels from its left edge.
QPoint rowPoint(LineListView* view, int row, int x)
{
    // Repeats the box's own layout, a margin of 4 pixels and rows one line spacing high, and must
    // change with it. With a spacing of 16, row 1 has its middle at 4 + 16 + 8 = 28.
    const int height = view->fontMetrics().lineSpacing();
    return QPoint(x, 4 + row * height + height / 2);
}

} // namespace

class TestLogView : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void emptyLogSaysNothingYet();
    void showsTheLastLinesOfAFullLog();
    void linesArrivingNeverMoveTheView_data();
    void linesArrivingNeverMoveTheView();
    void manyLinesAtOnceWaitForTheNextFrame();
    void emptiedLogSaysNothingYetAgain();
    void copyPutsTheWholeLogOnTheClipboard();
    void selectedTextCopiesWithTheCopyShortcut();
    void mouseSelectsText();
    void showLogFilesOpensTheLogsFolder();
    void returnClosesTheSheet_data();
    void returnClosesTheSheet();

private:
    // Declared before the model, which uses it, so that the model is destroyed first.
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<AppModel> m_model;
};

void TestLogView::init()
{
    // Runs before every test and every data row. The old model goes first, as replacing the
    // desktop would otherwise destroy it while that model still refers to it.
    m_model.reset();
    m_desktop = std::make_unique<RecordingDesktop>();
    m_model = std::make_unique<AppModel>(*m_desktop, closedPort);
}

void TestLogView::emptyLogSaysNothingYet()
{
    LogView view(*m_model);
    view.open();
    QCOMPARE(box(view)->lines(), QStringList { "Nothing yet." });
    QTest::mouseClick(button(view, "Copy"), Qt::LeftButton);
    // The placeholder is only shown, not copied: one copy is recorded, and its text is empty.
    QCOMPARE(m_desktop->clipboard, QStringList { "" });
    QVERIFY(view.isVisible());
}

void TestLogView::showsTheLastLinesOfAFullLog()
{
    appendAll(m_model->log(), numberedLines(1, 2000));
    LogView view(*m_model);
    view.open();
    QCOMPARE(box(view)->lines(), numberedLines(1, 2000));
    // Past the log's bound while the sheet is open: the oldest lines leave the box as they leave the log.
    appendAll(m_model->log(), numberedLines(2001, 5003));
    // The log keeps 5000 lines, so of 5003 the first three are gone.
    QTRY_COMPARE(box(view)->lines(), numberedLines(4, 5003));
    QScrollBar* bar = box(view)->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // Scrolled to the end, the last line is in view.
    bar->setValue(bar->maximum());
    // Rows count from 0 and the page step is the number of rows in view: with 20 rows in view, the
    // top one is 4980.
    QCOMPARE(box(view)->topLine() + bar->pageStep(), 5000);
    QCOMPARE(view.size(), QSize(600, 420));
}

void TestLogView::linesArrivingNeverMoveTheView_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("arriving");
    // The scroll bar value to start from; -1 stands for the end, whose value is known only once
    // the sheet is open.
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<bool>("oneRead"); // the arriving lines come as a program's output, in one batch
    QTest::newRow("log not full, at the top") << 300 << 500 << 0 << false;
    QTest::newRow("log not full, in the middle") << 300 << 500 << 150 << false;
    QTest::newRow("log not full, at the end") << 300 << 500 << -1 << false;
    QTest::newRow("full log, in the middle") << 5000 << 700 << 2500 << false;
    QTest::newRow("full log, at the end") << 5000 << 700 << -1 << false;
    QTest::newRow("one read, log not full, in the middle") << 300 << 500 << 150 << true;
    QTest::newRow("one read, full log, in the middle") << 5000 << 700 << 2500 << true;
    QTest::newRow("one read, full log, at the end") << 5000 << 700 << -1 << true;
}

// The line at the top of the view and the selected text stay where they are, wherever the user scrolled.
void TestLogView::linesArrivingNeverMoveTheView()
{
    QFETCH(int, before);
    QFETCH(int, arriving);
    QFETCH(int, scrolledTo);
    QFETCH(bool, oneRead);
    appendAll(m_model->log(), numberedLines(1, before));
    LogView view(*m_model);
    view.open();
    LineListView* lines = box(view);
    QScrollBar* bar = lines->verticalScrollBar();
    bar->setValue(scrolledTo < 0 ? bar->maximum() : scrolledTo);
    const qsizetype top = lines->topLine();
    const QString topText = lines->lines().at(top);
    lines->select(top, 2, top + 1, 4);
    const QString selected = lines->selectedText();
    QCOMPARE(selected, topText.sliced(2) + '\n' + lines->lines().at(top + 1).first(4));

    if (oneRead)
        m_model->log().appendOutput(
            LineBatch((numberedLines(before + 1, before + arriving).join('\n') + '\n').toUtf8()));
    else
        appendAll(m_model->log(), numberedLines(before + 1, before + arriving));
    // The box is updated later, so wait for the last new line; the checks below would otherwise
    // pass on the old content.
    QTRY_COMPARE(lines->lines().last(), QStringLiteral("line %1").arg(before + arriving));

    QCOMPARE(lines->lines().at(lines->topLine()), topText);
    QCOMPARE(lines->selectedText(), selected);
    // Lines dropped at the front shift every row number down. With 5000 + 700 lines, 700 are
    // dropped, and a top row of 2500 becomes 1800 while showing the same text; with 300 + 500
    // nothing is dropped.
    const int dropped = std::max(0, before + arriving - 5000);
    QCOMPARE(lines->topLine(), top - dropped);
}

void TestLogView::manyLinesAtOnceWaitForTheNextFrame()
{
    appendAll(m_model->log(), numberedLines(1, 4900));
    LogView view(*m_model);
    view.open();
    // 300 lines in one go: 100 added within the bound and 200 more that push the oldest out. The box changes only
    // when the event loop runs again, once for all of them.
    appendAll(m_model->log(), numberedLines(4901, 5200));
    QCOMPARE(box(view)->lines(), numberedLines(1, 4900));
    QTRY_COMPARE(box(view)->lines(), numberedLines(201, 5200));
}

void TestLogView::emptiedLogSaysNothingYetAgain()
{
    appendAll(m_model->log(), numberedLines(1, 10));
    LogView view(*m_model);
    view.open();
    // Select everything first, to show that the selection goes with the lines and does not pass to
    // the placeholder.
    box(view)->selectAll();
    m_model->log().setLines({});
    QTRY_COMPARE(box(view)->lines(), QStringList { "Nothing yet." });
    QCOMPARE(box(view)->selectedText(), "");
    m_model->log().append("• Downloading the game");
    QTRY_COMPARE(box(view)->lines(), QStringList { "• Downloading the game" });
}

void TestLogView::copyPutsTheWholeLogOnTheClipboard()
{
    appendAll(m_model->log(), numberedLines(1, 3));
    LogView view(*m_model);
    view.open();
    QTest::mouseClick(button(view, "Copy"), Qt::LeftButton);
    QCOMPARE(m_desktop->clipboard, QStringList { "line 1\nline 2\nline 3" });
}

void TestLogView::selectedTextCopiesWithTheCopyShortcut()
{
    appendAll(m_model->log(), numberedLines(1, 3));
    LogView view(*m_model);
    view.open();
    LineListView* lines = box(view);
    lines->setFocus();
    lines->select(1, 0, 1, 6);
    QTest::keySequence(lines, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "line 2");
    QTest::keySequence(lines, QKeySequence::SelectAll);
    QTest::keySequence(lines, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "line 1\nline 2\nline 3");
    // The shortcut does not go through the model's desktop, so nothing is recorded there.
    QVERIFY(m_desktop->clipboard.isEmpty());
}

void TestLogView::mouseSelectsText()
{
    m_model->log().append("first_word and more");
    m_model->log().append("second line");
    LogView view(*m_model);
    view.open();
    LineListView* lines = box(view);
    QWidget* area = lines->viewport();
    // The width of one character serves for all of them, which holds only for a fixed-pitch font.
    // The 11 characters of "first_word " put the press right before the "a".
    const int character = lines->fontMetrics().horizontalAdvance('M');
    // From before the "a" of "and" to after "sec".
    QTest::mousePress(area, Qt::LeftButton, {}, rowPoint(lines, 0, 4 + 11 * character));
    QTest::mouseMove(area, rowPoint(lines, 1, 4 + 3 * character));
    QTest::mouseRelease(area, Qt::LeftButton, {}, rowPoint(lines, 1, 4 + 3 * character));
    QCOMPARE(lines->selectedText(), "and more\nsec");
    // Half a character further lands inside the "s" rather than on its edge. The underscore
    // belongs to the word, so both halves are selected.
    QTest::mouseDClick(area, Qt::LeftButton, {}, rowPoint(lines, 0, 4 + 3 * character + character / 2));
    QCOMPARE(lines->selectedText(), "first_word");
}

void TestLogView::showLogFilesOpensTheLogsFolder()
{
    // Cleared first, so that a folder left by an earlier test cannot satisfy the isDir() check
    // below.
    TestFiles::clearLauncherFolder();
    LogView view(*m_model);
    view.open();
    QTest::mouseClick(button(view, "Show Log Files"), Qt::LeftButton);
    QCOMPARE(m_desktop->revealed, QStringList { LauncherFolder::logs() });
    QVERIFY(QFileInfo(LauncherFolder::logs()).isDir());
    QVERIFY(view.isVisible());
}

void TestLogView::returnClosesTheSheet_data()
{
    // Accessible names, not button texts, since the log box is among the targets and has no button
    // text.
    QTest::addColumn<QString>("focused");
    QTest::newRow("the log box") << "Log";
    QTest::newRow("Copy") << "Copy the log";
    QTest::newRow("Show Log Files") << "Show the log files of the last runs";
    QTest::newRow("Close") << "Close";
}

void TestLogView::returnClosesTheSheet()
{
    QFETCH(QString, focused);
    m_model->log().append("one line");
    LogView view(*m_model);
    view.open();
    QWidget* target = nullptr;
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if (child->accessibleName() == focused)
            target = child;
    }
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!view.isVisible());
    QCOMPARE(view.result(), QDialog::Accepted);
    // Return on the focused Copy button must close the sheet without also pressing the button.
    QVERIFY(m_desktop->clipboard.isEmpty());
}

TARVEL_WIDGETS_TEST_MAIN(TestLogView)
#include "tst_LogView.moc"
