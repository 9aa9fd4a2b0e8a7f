// What a flood of engine output costs the launcher, against the least any reader of the same stream needs: a plain
// poll + read + memchr reader (bench-plain-reader). Two streams: cat of a file (64 KB pipe chunks, as fast as it
// goes) and the chatty engine's 1 ms bursts at 200,000 lines per second (bench-burst-writer). The launcher's path is
// a Play's: ManagedProcess, the run's output channel, the log, the run log on disk; the log sheet is closed.
// The rounds take turns, the order rotated, and report median and min..max, with the machine's load.
// Targets: the launcher at most 3 times the plain reader's processor time on the bursts; every line in the log and in
// the run log.

#include "BenchFigures.h"
#include "FloodLines.h"
#include "base/LauncherFolder.h"
#include "core/RunLogFiles.h"
#include "core/RunLogLimits.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "processes/LogStore.h"
#include "processes/ManagedProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int rounds = 5;
constexpr int fileLines = 1000000;
constexpr int burstSeconds = 5;

struct Stream
{
    const char* name;
    QString program;
    QStringList arguments;
    int lines;
};

struct Figures
{
    double cpuSeconds = 0;
    double wallSeconds = 0;
    qint64 lines = 0;
    double finishSeconds = 0;

    double share() const { return cpuSeconds / wallSeconds; }
};

// The file's last line has no line feed, so the end of the output is flushed as a line too.
void writeFile(const QString& path)
{
    std::string output;
    for (int number = 1; number <= fileLines; ++number)
        FloodLines::append(output, number);
    output.pop_back();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(output.data(), qint64(output.size())) != qint64(output.size()))
        qFatal("cannot write %s", qPrintable(path));
}

double processorSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString loadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : "unknown";
}

Figures plainReader(const Stream& stream)
{
    QProcess reader;
    reader.start(TARVEL_PLAIN_READER, QStringList { stream.program } + stream.arguments);
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0)
        qFatal("the plain reader failed: %s", reader.readAllStandardError().constData());
    static const QRegularExpression figures(R"(^lines (\d+) cpu ([0-9.]+) wall ([0-9.]+))");
    const QRegularExpressionMatch match = figures.match(QString::fromLatin1(reader.readAllStandardOutput()));
    if (!match.hasMatch())
        qFatal("the plain reader said nothing readable");
    return { match.captured(2).toDouble(), match.captured(3).toDouble(), match.captured(1).toLongLong() };
}

// As in a Play: the run's output channel into the log, written to the run log. The run log's thread is counted until
// every line is on disk; joining the file's two segments when the run ends, once per run, is counted apart.
Figures launcher(const Stream& stream, LogStore& log)
{
    ViewState view;
    RunReports reports(view, log, [] { return false; });
    const double cpuBefore = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    reports.beginRunLog();
    ManagedProcess process(stream.program, stream.arguments, reports.output());
    if (QCoro::waitFor(process.run()) != 0)
        qFatal("%s failed", qPrintable(stream.program));
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    reports.waitForRunLogs();
    const double cpuAfter = processorSeconds();
    reports.endRunLog();
    reports.waitForRunLogs();
    return { cpuAfter - cpuBefore, wall, log.added(), processorSeconds() - cpuAfter };
}

struct Series
{
    QList<double> cpuShares;
    QList<double> cpuSeconds;
    QList<double> linesPerSecond;
    QList<double> finishMs;
};

void add(Series& series, const Figures& figures)
{
    series.cpuShares.append(100 * figures.share());
    series.cpuSeconds.append(figures.cpuSeconds);
    series.linesPerSecond.append(double(figures.lines) / figures.wallSeconds);
    series.finishMs.append(1000 * figures.finishSeconds);
}

QString spread(const QList<double>& values, const char* format)
{
    const auto text = [format](double value) { return QString::asprintf(format, value); };
    return text(BenchFigures::median(values)) + " (" + text(BenchFigures::minimum(values)) + ".."
        + text(*std::max_element(values.cbegin(), values.cend())) + ")";
}

void report(const char* reader, const Series& series)
{
    std::printf("  %-16s cpu %s %% of a core, %s s; %s lines/s\n", reader, qPrintable(spread(series.cpuShares, "%.1f")),
                qPrintable(spread(series.cpuSeconds, "%.3f")), qPrintable(spread(series.linesPerSecond, "%.0f")));
}

// The newest run log holds the newest lines, within its byte limit.
bool lastRunLogEndsWith(const std::string& line)
{
    const QStringList logs = RunLogFiles::oldestFirst(LauncherFolder::logs());
    QFile file(LauncherFolder::logs() + '/' + logs.last());
    const auto length = qint64(line.size());
    if (!file.open(QIODevice::ReadOnly) || file.size() > RunLogLimits::current().maxBytes
        || !file.seek(file.size() - length))
        return false;
    return file.read(length) == QByteArray::fromStdString(line);
}

// The longest time between two turns of the event loop while the stream floods the launcher, sampled by a 1 ms timer.
// Measured in a run of its own: the timer's own wake-ups would count as the launcher's processor time.
double longestGapMs(const Stream& stream)
{
    LogStore log;
    ViewState view;
    RunReports reports(view, log, [] { return false; });
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();
    reports.beginRunLog();
    ManagedProcess process(stream.program, stream.arguments, reports.output());
    if (QCoro::waitFor(process.run()) != 0)
        qFatal("%s failed", qPrintable(stream.program));
    reports.endRunLog();
    return double(longest);
}

bool check(const char* what, bool holds)
{
    std::printf("  %-56s %s\n", what, holds ? "yes" : "NO");
    return holds;
}

bool measure(const Stream& stream)
{
    std::printf("%s: %d rounds, load %s\n", stream.name, rounds, qPrintable(loadAverage()));
    Series plain;
    Series ours;
    QList<double> ratios;
    bool holds = true;
    for (int round = 0; round < rounds; ++round) {
        LogStore log;
        Figures reference;
        Figures measured;
        // Taking turns: what runs second finds the caches warm and the machine as the first left it.
        if (round % 2 == 0) {
            reference = plainReader(stream);
            measured = launcher(stream, log);
        } else {
            measured = launcher(stream, log);
            reference = plainReader(stream);
        }
        add(plain, reference);
        add(ours, measured);
        ratios.append(measured.cpuSeconds / reference.cpuSeconds);
        holds &= reference.lines == stream.lines && measured.lines == stream.lines;
        holds &= log.lines().last() == QString::fromStdString(FloodLines::cleaned(stream.lines));
        holds &= lastRunLogEndsWith(FloodLines::cleaned(stream.lines) + '\n');
    }
    report("plain reader", plain);
    report("launcher", ours);
    std::printf("  the run log's end, joining its segments: %s ms of processor time\n",
                qPrintable(spread(ours.finishMs, "%.1f")));
    std::printf("  launcher / plain processor time: %s; load after %s\n", qPrintable(spread(ratios, "%.2f")),
                qPrintable(loadAverage()));
    std::printf("  longest event-loop gap in a run of its own: %.0f ms\n", longestGapMs(stream));
    return check("every round: all lines read, the last one in the log and in its file", holds);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The run log goes into the launcher folder: keep it away from the real user's.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication application(argc, argv);

    // One stream alone when named ("cat" or "bursts"), for a profiler.
    const QString only = application.arguments().value(1);
    bool holds = true;
    if (only != "bursts") {
        const QString file = home.filePath("output.txt");
        writeFile(file);
        holds &= measure({ "cat of a file, 1,000,000 lines", "cat", { file }, fileLines });
    }
    if (only != "cat")
        holds &= measure({ "1 ms bursts at 200,000 lines/s for 5 s",
                           TARVEL_BURST_WRITER,
                           { QString::number(burstSeconds) },
                           FloodLines::perSecond * burstSeconds });
    return holds ? 0 : 1;
}
