#include "TestMain.h"
#include "core/ProgressText.h"

#include <QLocale>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// One thing that happens to a download's detail line.
struct Step
{
    enum class Kind { report, retry, silence };
    Kind kind = Kind::report;
    std::chrono::milliseconds at {};
    qint64 received = 0;
    // -1 stands for a size that was not announced.
    qint64 expected = -1;
    double average = 0;
};

Step report(std::chrono::milliseconds at, qint64 received, qint64 expected, double average = 0)
{
    return { Step::Kind::report, at, received, expected, average };
}

const Step retry { Step::Kind::retry };
const Step silence { Step::Kind::silence };

} // namespace

// Has to stand outside the namespace, and before addColumn() and QFETCH use the type.
Q_DECLARE_METATYPE(QList<Step>)

class TestProgressText : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts have a decimal point, so the locale of the machine must not decide the
    // format.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void detailOfEachMoment_data();
    void detailOfEachMoment();
    void timeLeft_data();
    void timeLeft();
};

void TestProgressText::detailOfEachMoment_data()
{
    QTest::addColumn<QList<Step>>("steps");
    // What the last step shows; nothing when the line keeps what it showed before.
    QTest::addColumn<std::optional<QString>>("text");

    const qint64 MB = 1'000'000;
    // 12.5 MB in 5 s make 2.5 MB/s, and the remaining 28.8 MB take 11.52 s, rounded up to 12. The
    // average of 1 passed in has no effect, as the reports span more than a second.
    QTest::newRow("share, speed and time left")
        << QList { report(0ms, 18'700'000, 60 * MB), report(5s, 31'200'000, 60 * MB, 1) }
        << std::optional<QString>("31.2 MB of 60.0 MB (52 %) · 2.5 MB/s · about 12 s left");
    // From 6 s to 11 s, 0.5 MB arrive, which is 100 kB/s; the remaining 9 MB take 90 s, shown as 2
    // min. Measured from the start, the speed would be 1 MB/s.
    QTest::newRow("speed of the last 5 s, not since the start")
        << QList { report(0ms, 0, 20 * MB), report(1s, 10 * MB, 20 * MB), report(6s, 10'500'000, 20 * MB),
                   report(11s, 11 * MB, 20 * MB, 1e6) }
        << std::optional<QString>("11.0 MB of 20.0 MB (55 %) · 100.0 kB/s · about 2 min left");
    // The reports lie 0.4 s apart, so the average passed in applies: 9 MB at 2.5 MB/s take 3.6 s,
    // shown as 4.
    QTest::newRow("the average until the reports span a second")
        << QList { report(0ms, 0, 10 * MB), report(400ms, MB, 10 * MB, 2.5e6) }
        << std::optional<QString>("1.0 MB of 10.0 MB (10 %) · 2.5 MB/s · about 4 s left");
    QTest::newRow("size not announced: no share, no time left")
        << QList { report(0ms, 0, -1), report(2s, 3 * MB, -1) } << std::optional<QString>("3.0 MB · 1.5 MB/s");
    // The bytes left would be -1000, which gives no sensible time.
    QTest::newRow("more than announced: no time left") << QList { report(0ms, 0, 2000), report(1s, 3000, 2000) }
                                                       << std::optional<QString>("3.0 kB of 2.0 kB (150 %) · 3.0 kB/s");
    QTest::newRow("nothing arrives: waiting in place of speed and time left")
        << QList { report(0ms, 18'700'000, 60 * MB), report(5s, 31'200'000, 60 * MB), silence }
        << std::optional<QString>("31.2 MB of 60.0 MB (52 %) · Waiting for the server…");
    // The silent time counts: 2 MB between 5 s and 15 s make 200 kB/s, and the remaining 28 MB
    // take 140 s, nearest to 2 min.
    QTest::newRow("bytes again after the wait")
        << QList { report(0ms, 0, 60 * MB), report(5s, 30 * MB, 60 * MB), silence, report(15s, 32 * MB, 60 * MB) }
        << std::optional<QString>("32.0 MB of 60.0 MB (53 %) · 200.0 kB/s · about 2 min left");
    // The first report after the retry starts from 2.1 MB, below the 2.9 MB reached before, and
    // returns no text, so the notice is not overwritten.
    QTest::newRow("retry: the notice stays where the attempt resumes")
        << QList { report(0ms, 0, 10 * MB), report(2s, 2'900'000, 10 * MB), retry, report(5s, 2'100'000, 10 * MB) }
        << std::optional<QString>();
    QTest::newRow("retry: the notice stays while nothing arrives")
        << QList { report(0ms, 0, 10 * MB), report(2s, 2'900'000, 10 * MB), retry, report(5s, 2'100'000, 10 * MB),
                   silence }
        << std::optional<QString>();
    // At 0.1 s after the resume the average passed in applies: 7.8 MB at 1 MB/s take 7.8 s, shown
    // as 8.
    QTest::newRow("retry: new bytes end the notice, with the new attempt's speed")
        << QList { report(0ms, 0, 10 * MB), report(2s, 2'900'000, 10 * MB), retry, report(5s, 2'100'000, 10 * MB),
                   report(5100ms, 2'200'000, 10 * MB, 1e6) }
        << std::optional<QString>("2.2 MB of 10.0 MB (22 %) · 1.0 MB/s · about 8 s left");
}

void TestProgressText::detailOfEachMoment()
{
    QFETCH(QList<Step>, steps);
    QFETCH(std::optional<QString>, text);
    ProgressText progress;
    progress.restart();
    // Each report or silence overwrites this, even with nothing, so the comparison sees the last
    // of them; a retry leaves it as it is.
    std::optional<QString> shown;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Kind::report:
            shown = progress.report(step.at, step.received, step.expected, step.average);
            break;
        case Step::Kind::retry:
            progress.retrying();
            break;
        case Step::Kind::silence:
            shown = progress.waiting();
            break;
        }
    }
    QCOMPARE(shown, text);
}

void TestProgressText::timeLeft_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("a moment") << 0.2 << "about 1 s left";
    QTest::newRow("rounded up in seconds") << 11.1 << "about 12 s left";
    QTest::newRow("just under a minute") << 58.5 << "about 59 s left";
    // 59.5 s rounds up to 60, and the unit follows the rounded value, so the text changes to
    // minutes here instead of showing 60 s.
    QTest::newRow("a minute") << 59.5 << "about 1 min left";
    QTest::newRow("rounded in minutes") << 150.0 << "about 3 min left";
    // Minutes are the largest unit here; an hour is not shown as one.
    QTest::newRow("an hour") << 3600.0 << "about 60 min left";
}

void TestProgressText::timeLeft()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(ProgressText::timeLeft(seconds), text);
}

TARVEL_TEST_MAIN(TestProgressText)
#include "tst_ProgressText.moc"
