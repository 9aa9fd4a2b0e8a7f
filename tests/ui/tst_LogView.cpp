#include "RecordingDesktop.h"
#include "TestMain.h"
#include "core/AppModel.h"
#include "ui/LogView.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>

namespace {

const CodeHost closedPort { "http", "127.0.0.1:1" };

QStringList numberedLines(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

void appendAll(LogStore& log, const QStringList& lines)
{
    for (const QString& line : lines)
        log.append(line);
}

QPlainTextEdit* box(LogView& view)
{
    return view.findChild<QPlainTextEdit*>();
}

QPushButton* button(LogView& view, const QString& text)
{
    for (QPushButton* candidate : view.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QString firstVisibleLine(QPlainTextEdit* edit)
{
    return edit->cursorForPosition(QPoint(2, 2)).block().text();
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
    void manyLinesAtOnceAreOneRebuild();
    void emptiedLogSaysNothingYetAgain();
    void copyPutsTheWholeLogOnTheClipboard();
    void selectedTextCopiesWithTheCopyShortcut();
    void returnClosesTheSheet_data();
    void returnClosesTheSheet();

private:
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<AppModel> m_model;
};

void TestLogView::init()
{
    m_model.reset();
    m_desktop = std::make_unique<RecordingDesktop>();
    m_model = std::make_unique<AppModel>(*m_desktop, closedPort);
}

void TestLogView::emptyLogSaysNothingYet()
{
    LogView view(*m_model);
    view.open();
    QCOMPARE(box(view)->toPlainText(), "Nothing yet.");
    QVERIFY(box(view)->isReadOnly());
    QTest::mouseClick(button(view, "Copy"), Qt::LeftButton);
    QCOMPARE(m_desktop->clipboard, QStringList { "" });
    QVERIFY(view.isVisible());
}

void TestLogView::showsTheLastLinesOfAFullLog()
{
    appendAll(m_model->log(), numberedLines(1, 2000));
    LogView view(*m_model);
    view.open();
    QCOMPARE(box(view)->toPlainText(), numberedLines(1, 2000).join('\n'));
    // Past the log's bound while the sheet is open: the oldest lines leave the box as they leave the log.
    appendAll(m_model->log(), numberedLines(2001, 5003));
    QTRY_COMPARE(box(view)->toPlainText(), numberedLines(4, 5003).join('\n'));
    QCOMPARE(box(view)->blockCount(), 5000);
    QCOMPARE(view.size(), QSize(600, 420));
}

void TestLogView::linesArrivingNeverMoveTheView_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("arriving");
    QTest::addColumn<int>("scrolledTo");
    // The line at the top of the view and the selected one stay in view, wherever the user scrolled.
    QTest::newRow("log not full, at the top") << 300 << 500 << 0;
    QTest::newRow("log not full, in the middle") << 300 << 500 << 150;
    QTest::newRow("log not full, at the end") << 300 << 500 << -1;
    QTest::newRow("full log, in the middle") << 5000 << 700 << 2500;
    QTest::newRow("full log, at the end") << 5000 << 700 << -1;
}

void TestLogView::linesArrivingNeverMoveTheView()
{
    QFETCH(int, before);
    QFETCH(int, arriving);
    QFETCH(int, scrolledTo);
    appendAll(m_model->log(), numberedLines(1, before));
    LogView view(*m_model);
    view.open();
    QPlainTextEdit* edit = box(view);
    QScrollBar* bar = edit->verticalScrollBar();
    bar->setValue(scrolledTo < 0 ? bar->maximum() : scrolledTo);
    const QString top = firstVisibleLine(edit);
    QTextCursor selection = edit->cursorForPosition(QPoint(2, 2));
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(selection);
    const int valueBefore = bar->value();

    appendAll(m_model->log(), numberedLines(before + 1, before + arriving));
    QTRY_COMPARE(edit->document()->lastBlock().text(), QStringLiteral("line %1").arg(before + arriving));

    QCOMPARE(firstVisibleLine(edit), top);
    QCOMPARE(edit->textCursor().selectedText(), top);
    const int dropped = before + arriving - edit->blockCount();
    QCOMPARE(bar->value(), valueBefore - dropped);
}

void TestLogView::manyLinesAtOnceAreOneRebuild()
{
    appendAll(m_model->log(), numberedLines(1, 4900));
    LogView view(*m_model);
    view.open();
    QSignalSpy edits(box(view)->document(), &QTextDocument::contentsChange);
    // 300 lines in one go: 100 added within the bound and 200 more that push the oldest out.
    appendAll(m_model->log(), numberedLines(4901, 5200));
    QCOMPARE(edits.count(), 0);
    QTRY_COMPARE(box(view)->toPlainText(), numberedLines(201, 5200).join('\n'));
    // One edit drops the oldest lines, one appends the new ones.
    QCOMPARE(edits.count(), 2);
}

void TestLogView::emptiedLogSaysNothingYetAgain()
{
    appendAll(m_model->log(), numberedLines(1, 10));
    LogView view(*m_model);
    view.open();
    m_model->log().setLines({});
    QTRY_COMPARE(box(view)->toPlainText(), "Nothing yet.");
    m_model->log().append("• Downloading the game");
    QTRY_COMPARE(box(view)->toPlainText(), "• Downloading the game");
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
    QPlainTextEdit* edit = box(view);
    QTextCursor selection(edit->document()->findBlockByNumber(1));
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(selection);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "line 2");
    QVERIFY(m_desktop->clipboard.isEmpty());
}

void TestLogView::returnClosesTheSheet_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("the log box") << "Log";
    QTest::newRow("Copy") << "Copy the log";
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
    QVERIFY(m_desktop->clipboard.isEmpty());
}

TARVEL_WIDGETS_TEST_MAIN(TestLogView)
#include "tst_LogView.moc"
