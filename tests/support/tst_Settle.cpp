/*
 * Checks how Settle::wait reports a coroutine task that ends in an exception. A helper task throws
 * whatever a test hands it, after one trip through the event loop. The errors in the data table
 * must come back as text in the outcome, with no value, while any other exception must also fail
 * the waiting test.
 */
#include "Settle.h"
#include "TestMain.h"

#include <QCoroTimer>
#include <QTimer>

#include <stdexcept>

namespace {

QCoro::Task<int> throwing(std::function<void()> raise)
{
    QTimer tick;
    tick.start(1);
    // Suspending first makes the exception arise on a later turn of the event loop, while wait()
    // is already waiting, instead of during the call itself.
    co_await tick;
    raise();
    co_return 0;
}

} // namespace

class TestSettle : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheErrorOfEveryKnownKind_data();
    void keepsTheErrorOfEveryKnownKind();
    void anyOtherExceptionFailsTheTestInsteadOfHanging();
};

void TestSettle::keepsTheErrorOfEveryKnownKind_data()
{
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("error");
    QTest::newRow("setup error") << std::function<void()>([] { throw SetupError("No game."); })
                                 << "SetupError: No game.";
    QTest::newRow("platform error") << std::function<void()>([] { throw PlatformError("Connection refused"); })
                                    << "PlatformError: Connection refused";
    QTest::newRow("cancelled") << std::function<void()>([] { throw Cancelled(); }) << "Cancelled";
}

void TestSettle::keepsTheErrorOfEveryKnownKind()
{
    QFETCH(std::function<void()>, raise);
    QFETCH(QString, error);
    const Settle::Outcome<int> outcome = Settle::wait(throwing(raise));
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.value, std::nullopt);
}

void TestSettle::anyOtherExceptionFailsTheTestInsteadOfHanging()
{
    // The next check to run takes this expectation, so it has to stand before wait(), which
    // records the failure itself. The QCOMPARE below must then pass in the normal way.
    QEXPECT_FAIL("", "an exception no task should throw fails the test that waits for it", Continue);
    const Settle::Outcome<int> outcome = Settle::wait(throwing([] { throw std::runtime_error("out of range"); }));
    QCOMPARE(outcome.error, "Unexpected exception: out of range");
}

TARVEL_TEST_MAIN(TestSettle)
#include "tst_Settle.moc"
