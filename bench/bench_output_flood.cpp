// How fast a flooding child's output reaches the log, and how long the event loop is held up meanwhile.
// Target: at least 1,000,000 lines per second end to end, no gap between two event-loop turns over 50 ms.

#include "SilentDesktop.h"
#include "core/AppModel.h"
#include "core/Desktop.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "processes/ManagedProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int lineCount = 1000000;

// Every tenth line is coloured, as engine output often is; the last one has no line feed.
void writeOutput(const QString& path)
{
    QByteArray output;
    for (int i = 1; i <= lineCount; ++i) {
        output += i % 10 == 0 ? "\033[31mERROR\033[0m line " + QByteArray::number(i) : "line " + QByteArray::number(i);
        if (i < lineCount)
            output += '\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(output) != output.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The longest time between two turns of the event loop, sampled by a 1 ms timer.
class GapMeter
{
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

struct Figures
{
    double seconds = 0;
    qint64 longestGapMs = 0;
};

Figures measure(const QString& output, LineCallback onLine)
{
    ManagedProcess cat("cat", { output }, std::move(onLine));
    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    if (QCoro::waitFor(cat.run()) != 0)
        qFatal("cat failed");
    return { static_cast<double>(clock.nsecsElapsed()) / 1e9, gaps.longestMs() };
}

void report(const char* what, const Figures& figures)
{
    std::printf("%-28s %8.3f s  %10.0f lines/s  longest gap %3lld ms\n", what, figures.seconds,
                lineCount / figures.seconds, static_cast<long long>(figures.longestGapMs));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The model reads its settings and folder: keep it away from the real user's.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication application(argc, argv);

    const QString output = home.filePath("output.txt");
    writeOutput(output);

    int split = 0;
    report("split into lines only", measure(output, [&split](const QString&) { ++split; }));

    SilentDesktop desktop;
    AppModel model(desktop);
    int appended = 0;
    // Stands in for the log panel, which only notes that it must redraw.
    QObject::connect(&model.log(), &LogStore::linesChanged, [&appended] { ++appended; });
    ViewState view;
    RunReports reports(view, model.log(), [] { return false; });
    report("into the log via the run's line channel", measure(output, reports.lines()));

    const QString last = model.log().lines().last();
    std::printf("lines split %d, appended %d, last \"%s\"\n", split, appended, qPrintable(last));
    return split == lineCount && appended == lineCount && last == QString("ERROR line %1").arg(lineCount) ? 0 : 1;
}
