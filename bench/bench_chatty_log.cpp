// A chatty engine must never freeze the window. With the log sheet open, the chatty engine (bench-burst-writer:
// 200 lines every 1 ms, 200,000 lines per second, for 10 s) feeds the model's log through the run's output channel,
// run as the game is run, with the run log written to disk. A 1 ms timer samples the event loop. Targets: no gap
// over 50 ms, the 99th-percentile gap at most one frame (16 ms); every line reaches the log, and the sheet ends
// showing the log's last 5000 lines.
// For comparison the same flood is run with no view at all, which shows what the machine itself adds, and against a
// text editor box that is given its whole text anew on every frame, which lays out every line it is given.

#include "FloodLines.h"
#include "SilentDesktop.h"
#include "core/AppModel.h"
#include "core/Desktop.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "processes/GameRunner.h"
#include "ui/FrameThrottle.h"
#include "ui/LineListView.h"
#include "ui/LogView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int seconds = 10;
constexpr int totalLines = FloodLines::perSecond * seconds;

// Every gap between two ticks of a 1 ms timer, which fires only when the event loop gets round to it.
class GapMeter
{
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_gapsUs.push_back(m_sinceTick.nsecsElapsed() / 1000);
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_timer.start();
    }

    void stop() { m_timer.stop(); }
    double longestMs() const { return double(*std::max_element(m_gapsUs.begin(), m_gapsUs.end())) / 1000; }
    double percentileMs(double share) const
    {
        std::vector<qint64> sorted = m_gapsUs;
        std::sort(sorted.begin(), sorted.end());
        return double(sorted[size_t(share * double(sorted.size() - 1))]) / 1000;
    }
    size_t ticks() const { return m_gapsUs.size(); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    std::vector<qint64> m_gapsUs;
};

struct Figures
{
    double seconds = 0;
    qint64 linesLogged = 0;
    double longestMs = 0;
    double p99Ms = 0;
    double medianMs = 0;
    size_t ticks = 0;
};

// Lets the frame that is still pending show the last lines.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10 * FrameThrottle::frameMs)
        QApplication::processEvents(QEventLoop::AllEvents, FrameThrottle::frameMs);
}

Figures flood(AppModel& model)
{
    const qint64 before = model.log().added();
    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    const QStringList arguments { QString::number(seconds) };
    // The engine's lines reach the model's log as in a run: through the run's output channel, into the run log.
    ViewState view;
    RunReports reports(view, model.log(), [] { return false; });
    reports.beginRunLog();
    GameRunner runner;
    const PlayResult result = QCoro::waitFor(runner.play(TARVEL_BURST_WRITER, arguments, reports.output(), [] {}, {}));
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    gaps.stop();
    reports.endRunLog();
    if (result.exitCode != 0)
        qFatal("the chatty engine ended with status %d", result.exitCode);
    settle();
    return {
        elapsed,     model.log().added() - before, gaps.longestMs(), gaps.percentileMs(0.99), gaps.percentileMs(0.5),
        gaps.ticks()
    };
}

void report(const char* what, const Figures& figures)
{
    std::printf("%-34s %6.2f s  %8lld lines (%7.0f/s)  gap: longest %6.1f ms  p99 %5.1f ms  median %4.1f ms  "
                "(%zu ticks)\n",
                what, figures.seconds, static_cast<long long>(figures.linesLogged),
                double(figures.linesLogged) / figures.seconds, figures.longestMs, figures.p99Ms, figures.medianMs,
                figures.ticks);
}

QStringList expectedTail()
{
    QStringList tail;
    for (int number = totalLines - int(LogStore::maxLines) + 1; number <= totalLines; ++number)
        tail.append(QString::fromStdString(FloodLines::cleaned(number)));
    return tail;
}

bool check(const char* what, bool holds)
{
    std::printf("%-58s %s\n", what, holds ? "yes" : "NO");
    return holds;
}

// The comparison: a read-only box given the whole log as its text on every frame.
class WholeTextBox
{
public:
    explicit WholeTextBox(AppModel& model)
        : m_rebuild([this, &model] { m_box.setPlainText(model.log().lines().join(u'\n')); })
    {
        m_box.setReadOnly(true);
        m_box.resize(568, 330);
        QObject::connect(&model.log(), &LogStore::linesChanged, &m_rebuild, &FrameThrottle::request);
        m_box.show();
    }

private:
    QPlainTextEdit m_box;
    FrameThrottle m_rebuild;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The model reads its settings and folder: keep it away from the real user's.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SilentDesktop desktop;
    const QStringList tail = expectedTail();
    bool holds = true;

    {
        AppModel model(desktop);
        report("no view (the machine's own gaps)", flood(model));
    }
    {
        AppModel model(desktop);
        LogView sheet(model);
        sheet.open();
        const Figures figures = flood(model);
        report("log sheet open", figures);
        const auto* box = sheet.findChild<LineListView*>();
        holds &= check("every line reached the log", figures.linesLogged == totalLines);
        holds &= check("the log holds the last 5000 lines, in order", model.log().lines() == tail);
        holds &= check("the sheet shows them", box->lines() == tail);
        holds &= check("longest gap at most 50 ms", figures.longestMs <= 50);
        holds &= check("99th-percentile gap at most 16 ms", figures.p99Ms <= 16);
    }
    {
        AppModel model(desktop);
        WholeTextBox box(model);
        report("text editor, whole text each frame", flood(model));
    }
    return holds ? 0 : 1;
}
