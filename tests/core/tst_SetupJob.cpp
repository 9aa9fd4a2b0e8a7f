/*
 * Tests the job that runs one piece of coroutine work at a time: start() refuses while work is
 * under way, running() tells whether it is, and cancel() reaches the work through the token it was
 * given. The work either ends by itself or waits in a helper until the token is cancelled, and
 * notes how it ended in a list owned by the test. Since suspended work resumes from the event
 * loop, the tests wait for the job to be idle before they read that list.
 */
#include "TestMain.h"
#include "base/Cancelled.h"
#include "core/SetupJob.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Waits until cancelled (or a long time), then tells how it ended.
QCoro::Task<> waitForCancel(CancelToken token, QStringList* events)
{
    QTimer wait;
    wait.setSingleShot(true);
    // Restarting the timer at 0 ends the wait on a later turn of the event loop, so the coroutine
    // does not resume inside the call to cancel(). Without a cancel, the 30 s below keep the wait
    // from lasting forever.
    token.onCancel(&wait, [&wait] { wait.start(0); });
    wait.start(30'000);
    co_await qCoro(wait).waitForTimeout();
    events->append(token.isCancelled() ? "cancelled" : "timed out");
}

} // namespace

class TestSetupJob : public QObject
{
    Q_OBJECT
private slots:
    void runsUntilItsWorkEnds();
    void workThatEndsAtOnceLeavesTheJobIdle();
    void refusesASecondJobWhileOneRuns();
    void cancelReachesTheRunningWorkOnly();
};

void TestSetupJob::runsUntilItsWorkEnds()
{
    SetupJob job;
    QSignalSpy changes(&job, &SetupJob::runningChanged);
    QStringList events;
    // A lambda's captures live in the lambda, not in the coroutine's frame, so it is kept in a
    // named variable that outlasts the suspended work.
    const SetupJob::Work work = [&events](CancelToken token) -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        events.append(token.isCancelled() ? "cancelled" : "done");
    };
    QVERIFY(job.start(work));
    QVERIFY(job.running());
    QTRY_VERIFY(!job.running());
    QCOMPARE(events, QStringList { "done" });
    // One change to running and one back to idle.
    QCOMPARE(changes.count(), 2);
}

// The running state is set before the work begins, so a job with nothing to wait for still ends as idle.
void TestSetupJob::workThatEndsAtOnceLeavesTheJobIdle()
{
    SetupJob job;
    int runs = 0;
    const SetupJob::Work work = [&runs](CancelToken) -> QCoro::Task<> {
        ++runs;
        co_return;
    };
    QVERIFY(job.start(work));
    // No events have run since start(), so the work began and ended inside that call.
    QVERIFY(!job.running());
    QVERIFY(job.start(work));
    QCOMPARE(runs, 2);
}

void TestSetupJob::refusesASecondJobWhileOneRuns()
{
    SetupJob job;
    QStringList events;
    const SetupJob::Work first = [&events](CancelToken token) { return waitForCancel(token, &events); };
    bool secondRan = false;
    const SetupJob::Work second = [&secondRan](CancelToken) -> QCoro::Task<> {
        secondRan = true;
        co_return;
    };
    QVERIFY(job.start(first));
    QVERIFY(!job.start(second));
    job.cancel();
    QTRY_VERIFY(!job.running());
    QVERIFY(!secondRan);
    QCOMPARE(events, QStringList { "cancelled" });
}

// A cancel while idle is not kept for the next job.
void TestSetupJob::cancelReachesTheRunningWorkOnly()
{
    SetupJob job;
    job.cancel();
    QStringList events;
    const SetupJob::Work work = [&events](CancelToken token) { return waitForCancel(token, &events); };
    QVERIFY(job.start(work));
    // Time for a wrongly remembered cancel to show: the work would have ended and noted it by now.
    QTest::qWait(100);
    QVERIFY(job.running());
    QVERIFY(events.isEmpty());
    job.cancel();
    QTRY_VERIFY(!job.running());
    QCOMPARE(events, QStringList { "cancelled" });
}

TARVEL_TEST_MAIN(TestSetupJob)
#include "tst_SetupJob.moc"
