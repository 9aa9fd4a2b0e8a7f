/*
 * Checks that the callback given to FirstFrame::then waits for the window's exposure and runs
 * once, and that it still runs, within a bounded time, for a window that is never exposed.
 */
#include "TestMain.h"
#include "ui/FirstFrame.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

class TestFirstFrame : public QObject
{
    Q_OBJECT
private slots:
    void runsOnceAfterTheFirstFrame();
    void runsInTheEndWithoutAFrame();
};

void TestFirstFrame::runsOnceAfterTheFirstFrame()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    bool exposedThen = false;
    FirstFrame::then(window, [&] {
        ++runs;
        exposedThen = window.windowHandle()->isExposed();
    });
    // The event loop has not run since the call, so a callback run directly by then() would show
    // here.
    QCOMPARE(runs, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    QVERIFY(exposedThen);
    // Later frames are not first ones.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
}

// A window that is never exposed, as one opened on a workspace out of sight.
void TestFirstFrame::runsInTheEndWithoutAFrame()
{
    QWidget window;
    // Creates the native window without showing it; before that, windowHandle() would be null.
    window.winId();
    int runs = 0;
    FirstFrame::then(window, [&] { ++runs; });
    QVERIFY(!window.windowHandle()->isExposed());
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, FirstFrame::longestWaitMs * 5);
    QVERIFY(!window.windowHandle()->isExposed());
}

TARVEL_WIDGETS_TEST_MAIN(TestFirstFrame)
#include "tst_FirstFrame.moc"
