/*
 * Checks that cancelling a source trips its tokens, runs a registered reaction once and skips
 * reactions whose context object is gone. The reactions are lambdas that change local variables,
 * which the tests read straight after the call, so a reaction has to run inside cancel() or
 * onCancel() and not later from an event loop.
 */
#include "TestMain.h"
#include "base/CancelToken.h"
#include "base/Cancelled.h"

#include <QObject>

class TestCancelToken : public QObject
{
    Q_OBJECT
private slots:
    void reactsOnceWhenTripped();
    void reactsAtOnceWhenAlreadyTripped();
    void neverReactsForAGoneContext();
    void aReactionMayEndAnotherStep();
    void eachSourceTripsOnlyItsOwnTokens();
};

void TestCancelToken::reactsOnceWhenTripped()
{
    CancelSource source;
    const CancelToken token = source.token();
    const CancelToken copy = token;
    QObject step;
    int reactions = 0;
    token.onCancel(&step, [&reactions] { ++reactions; });
    token.throwIfCancelled();
    QVERIFY(!copy.isCancelled());

    source.cancel();
    // A repeated cancel must not run the reaction again.
    source.cancel();
    QCOMPARE(reactions, 1);
    QVERIFY(copy.isCancelled());
    QVERIFY_THROWS_EXCEPTION(Cancelled, copy.throwIfCancelled());
}

void TestCancelToken::reactsAtOnceWhenAlreadyTripped()
{
    CancelSource source;
    source.cancel();
    QObject step;
    bool reacted = false;
    source.token().onCancel(&step, [&reacted] { reacted = true; });
    QVERIFY(reacted);
}

void TestCancelToken::neverReactsForAGoneContext()
{
    CancelSource source;
    bool reacted = false;
    {
        QObject step;
        source.token().onCancel(&step, [&reacted] { reacted = true; });
    }
    // The reaction's context has been destroyed by now, while the source still lives.
    source.cancel();
    QVERIFY(!reacted);
}

// Ending one step (a transfer, say) may destroy what a later reaction belongs to.
void TestCancelToken::aReactionMayEndAnotherStep()
{
    CancelSource source;
    auto later = std::make_unique<QObject>();
    bool laterReacted = false;
    QObject first;
    // The first reaction destroys the second one's context in the middle of cancel(), which must
    // then pass over the second.
    source.token().onCancel(&first, [&later] { later.reset(); });
    source.token().onCancel(later.get(), [&laterReacted] { laterReacted = true; });
    source.cancel();
    QVERIFY(!later);
    QVERIFY(!laterReacted);
}

void TestCancelToken::eachSourceTripsOnlyItsOwnTokens()
{
    CancelSource first;
    CancelSource second;
    first.cancel();
    QVERIFY(first.token().isCancelled());
    QVERIFY(!second.token().isCancelled());
    // A token made without a source counts as not cancelled.
    QVERIFY(!CancelToken().isCancelled());
}

TARVEL_TEST_MAIN(TestCancelToken)
#include "tst_CancelToken.moc"
