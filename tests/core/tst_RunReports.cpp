/*
 * Checks how callbacks handed to a run's work turn into changes of the view state and the log.
 * Called on the main thread they take effect at once; called from a worker they are queued and
 * applied, in order, when the main thread's event loop runs. The callbacks may outlive the object
 * that made them and must then do nothing. The tests control this timing by blocking the main
 * thread while the worker reports, and only afterwards letting events through.
 */
#include "TestMain.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "processes/LogStore.h"

#include <QThread>

namespace {

// Runs `work` on another thread and waits for it, so its reports are queued for the main thread.
template<class Work> void fromWorkerThread(Work work)
{
    QThread* thread = QThread::create(work);
    thread->start();
    // The wait blocks without running the main thread's event loop, so whatever the worker queued
    // is still pending when this returns.
    thread->wait();
    delete thread;
}

// The reports of one run, on a view and a log of their own.
struct Run
{
    ViewState view;
    LogStore log;
    // Declared last because it is built from the view and the log: members are made in this order
    // and destroyed in reverse, so both exist for as long as the reports do.
    RunReports reports { view, log, [] { return true; } };
};

} // namespace

class TestRunReports : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts have decimal points, as in "1.5 MB"; the C locale keeps them independent
    // of the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void progressReportsBecomeProgressAndDetail_data();
    void progressReportsBecomeProgressAndDetail();
    void reportsFromOtherThreadsArriveInOrder();
    void reportsForGoneReportsDoNothing();
    void statusTextsShowAsDownloadingStep();
};

void TestRunReports::progressReportsBecomeProgressAndDetail_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<double>("speed");
    QTest::addColumn<std::optional<double>>("progress");
    QTest::addColumn<QString>("detail");
    // 1.5 of 110 MB is 1.36 %, shown as 1 %. The remaining 108.5 MB at 250 kB/s take 434 s, a
    // little over 7 minutes.
    QTest::newRow("known size") << qint64(1500000) << qint64(110000000) << 250000.9 << std::optional(1500000.0 / 110e6)
                                << "1.5 MB of 110.0 MB (1 %) · 250.0 kB/s · about 7 min left";
    // Without a positive expected size there is no share to show: progress stays empty, and the
    // detail has neither a percentage nor a time left.
    QTest::newRow("size not announced") << qint64(500) << qint64(-1) << 250.0 << std::optional<double>()
                                        << "500 bytes · 250 bytes/s";
    QTest::newRow("size zero") << qint64(0) << qint64(0) << 0.0 << std::optional<double>() << "0 bytes · 0 bytes/s";
    // The share is not capped at 1, and 999.99 is cut to 999 rather than rounded up to 1000. With
    // nothing left to receive, no time left is told.
    QTest::newRow("more than announced, speed fraction dropped")
        << qint64(3000) << qint64(2000) << 999.99 << std::optional(1.5) << "3.0 kB of 2.0 kB (150 %) · 999 bytes/s";
}

void TestRunReports::progressReportsBecomeProgressAndDetail()
{
    QFETCH(qint64, received);
    QFETCH(qint64, expected);
    QFETCH(double, speed);
    QFETCH(std::optional<double>, progress);
    QFETCH(QString, detail);
    Run run;
    run.reports.progress()(received, expected, speed);
    QCOMPARE(run.view.progress(), progress);
    QCOMPARE(run.view.detail(), detail);
    QCOMPARE(run.view.state(), AppState::notDownloaded());
}

void TestRunReports::reportsFromOtherThreadsArriveInOrder()
{
    Run run;
    const ProgressCallback progress = run.reports.progress();
    const LineCallback lines = run.reports.lines();
    fromWorkerThread([&] {
        for (int i = 1; i <= 1000; ++i)
            lines(QString::number(i));
        progress(10, 100, 1);
        progress(20, 100, 1);
    });
    QVERIFY(run.log.lines().isEmpty()); // queued, not applied on the worker
    // Only here does the event loop run and the queued reports get applied.
    QTRY_COMPARE(run.log.count(), 1000);
    // 20 of 100, the later of the two progress reports; applied the other way round they would end
    // at 0.1.
    QTRY_COMPARE(run.view.progress(), std::optional(0.2));
    const QStringList logged = run.log.lines();
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(logged.at(i), QString::number(i + 1));
}

void TestRunReports::reportsForGoneReportsDoNothing()
{
    // Its line is queued last and so serves as a marker: once it is in the log, the jobs queued
    // before it for the gone reports have had their turn.
    Run survivor;
    const LineCallback survivorLines = survivor.reports.lines();
    auto* gone = new Run;
    const ProgressCallback progress = gone->reports.progress();
    const LineCallback lines = gone->reports.lines();
    const StatusCallback status = gone->reports.status("Step 2 of 3 · %1");
    const LineCallback retry = gone->reports.retryNotice();
    fromWorkerThread([&] {
        progress(1, 2, 3);
        lines("late");
        status("Unpacking the engine");
        retry("Connection lost; trying again in 1 s (attempt 1 of 4)");
        survivorLines("queued after the others");
    });
    // Deleted while the worker's reports are still queued, as no events have run since. The calls
    // after it cover the other case, a callback first called when its reports are already gone.
    delete gone;
    progress(1, 2, 3);
    lines("later");
    status("nobody listens");
    // The queue runs past the jobs of the gone reports, which find nothing (and touch no freed memory under ASan).
    QTRY_COMPARE(survivor.log.lines(), QStringList { "queued after the others" });
    // The late reports must not end up in another run's view either.
    QCOMPARE(survivor.view.stepText(), QString());
    QCOMPARE(survivor.view.progress(), std::nullopt);
    QCOMPARE(survivor.view.state(), AppState::notDownloaded());
}

void TestRunReports::statusTextsShowAsDownloadingStep()
{
    Run run;
    // Gives the status report a progress of 0.5 to clear and a detail text to leave alone.
    run.reports.progress()(5, 10, 1);
    const QString before = run.view.detail();
    run.reports.status("Step 2 of 3 · %1")("Unpacking the engine");
    QCOMPARE(run.view.stepText(), "Step 2 of 3 · Unpacking the engine");
    QCOMPARE(run.view.state(), AppState::downloading("Step 2 of 3 · Unpacking the engine"));
    QCOMPARE(run.view.progress(), std::nullopt);
    QCOMPARE(run.view.detail(), before);
    QVERIFY(run.view.canCancel());
    QVERIFY(!run.view.gameRunning());
}

TARVEL_TEST_MAIN(TestRunReports)
#include "tst_RunReports.moc"
