// Start-up of the launcher: from process start to its first painted window, against a minimal Qt Widgets window
// measured in the same rounds, by the clock and by processor time, and the launcher's resident memory at its first
// paint and at rest. Targets: median under 300 ms; at most 1.2 times the minimal window by the clock and 1.5 times by
// processor time (each the median of the rounds' ratios); under 60 MB resident at the first paint. A second reference,
// a window with six lines of text in the launcher's six type sizes, tells what drawing text costs alone: the minimal
// window draws none, so it reads no font configuration, loads no font and shapes nothing.
//
// Usage: bench_startup [launcher program] (default: the build's app/tarvel). Without a display it starts Xvfb when
// installed, else it uses the offscreen platform. Neither program is changed for the measurement: a small library
// preloaded into both reports the first time Qt hands a painted window to the window system (QBackingStore::flush).
// That library and the minimal window are built here, with CMake, from the sources below. The machine's load average
// is printed before and after the rounds: figures from a busy machine vary more, the processor times least.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Enough that the medians stay within a few hundredths from one run to the next on a quiet machine.
constexpr int rounds = 41;
// Discarded: the first starts fill the file cache.
constexpr int warmUpRounds = 2;
constexpr int restMilliseconds = 2000;

const char* const referenceProject = R"(cmake_minimum_required(VERSION 3.25)
project(StartupReference CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(minimal-window window.cpp)
target_link_libraries(minimal-window PRIVATE Qt6::Widgets)
add_executable(text-window text.cpp)
target_link_libraries(text-window PRIVATE Qt6::Widgets)
add_library(first-paint SHARED probe.cpp)
target_link_libraries(first-paint PRIVATE ${CMAKE_DL_LIBS})
)";

const char* const minimalWindow = R"(#include <QApplication>
#include <QWidget>
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.resize(560, 640);
    window.show();
    return application.exec();
}
)";

// The launcher's type scale: 26, 22, 17, 13, 12 and 10 over the body size of 13.
const char* const textWindow = R"(#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Text");
    auto* column = new QVBoxLayout(&window);
    for (const int size : { 26, 22, 17, 13, 12, 10 }) {
        auto* line = new QLabel(QString("A line of text at %1 on the type scale, wrapped when narrow").arg(size));
        QFont font = line->font();
        font.setPointSizeF(font.pointSizeF() * size / 13);
        line->setFont(font);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    window.resize(560, 640);
    window.show();
    return application.exec();
}
)";

// Stands in for QBackingStore::flush, forwards to Qt's own, and on the first call writes the monotonic clock and the
// processor time the process has used, in nanoseconds, and its resident memory in kilobytes.
const char* const firstPaintProbe = R"(#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>
#define FLUSH "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"
static long long nanoseconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
// The second figure of /proc/self/statm: resident pages.
static long long residentKilobytes()
{
    char text[128] = {};
    const int file = open("/proc/self/statm", O_RDONLY);
    if (file < 0)
        return -1;
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    long long size = 0, resident = -1;
    if (length <= 0 || sscanf(text, "%lld %lld", &size, &resident) != 2)
        return -1;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}
extern "C" void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void* self, const void* region, void* window,
                                                                   const void* offset)
{
    using Flush = void (*)(void*, const void*, void*, const void*);
    static const Flush qtFlush = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, FLUSH));
    static bool reported = false;
    qtFlush(self, region, window, offset);
    if (!reported) {
        reported = true;
        const long long clock = nanoseconds(CLOCK_MONOTONIC);
        const long long processor = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        dprintf(2, "first-paint %lld %lld %lld\n", clock, processor, residentKilobytes());
    }
}
)";

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void writeFile(const QString& path, const char* content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

void runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(300000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qFatal("%s failed:\n%s", qPrintable(program), tool.readAll().constData());
}

// Builds the minimal window and the probe, optimised as the launcher's release build is.
void buildReference(const QDir& folder)
{
    writeFile(folder.filePath("CMakeLists.txt"), referenceProject);
    writeFile(folder.filePath("window.cpp"), minimalWindow);
    writeFile(folder.filePath("text.cpp"), textWindow);
    writeFile(folder.filePath("probe.cpp"), firstPaintProbe);
    const QString build = folder.filePath("build");
    runTool("cmake", { "-S", folder.path(), "-B", build, "-DCMAKE_BUILD_TYPE=Release" });
    runTool("cmake", { "--build", build });
}

// A display of our own when there is none: Xvfb, which reports its number on a pipe once it listens.
QString startXvfb(QProcess& xvfb)
{
    const QString program = QStandardPaths::findExecutable("Xvfb");
    if (program.isEmpty())
        return {};
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.start(program, { "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp" });
    if (!xvfb.waitForReadyRead(10000))
        qFatal("Xvfb did not start");
    return ':' + QString::fromLatin1(xvfb.readLine().trimmed());
}

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Start
{
    double milliseconds = 0;
    // Processor time used by then, which a busy machine disturbs less than the time on the clock.
    double processorMilliseconds = 0;
    double paintMegabytes = -1;
    double restingMegabytes = -1;
};

// Starts the program, waits for its first painted window, optionally lets it rest, then ends it.
Start measure(const QString& program, const QProcessEnvironment& environment, bool rest)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // The probe writes to standard error.
    child.setReadChannel(QProcess::StandardError);
    const qint64 started = monotonicNanoseconds();
    child.start(program, {});
    QList<QByteArray> report;
    while (report.isEmpty() && child.waitForReadyRead(10000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("first-paint "))
                report = line.split(' ');
        }
    }
    if (report.size() != 4)
        qFatal("%s painted no window:\n%s", qPrintable(program), child.readAll().constData());
    Start start { static_cast<double>(report[1].toLongLong() - started) / 1e6, report[2].toDouble() / 1e6,
                  report[3].toDouble() / 1024 };
    if (rest) {
        QThread::msleep(restMilliseconds);
        start.restingMegabytes = static_cast<double>(residentKilobytes(child.processId())) / 1024;
    }
    child.terminate();
    if (!child.waitForFinished(10000))
        qFatal("%s did not end", qPrintable(program));
    return start;
}

// What each program's starts measured, round by round.
struct Runs
{
    QList<double> milliseconds;
    QList<double> processorMilliseconds;
    QList<double> paintMegabytes;

    void add(const Start& start)
    {
        milliseconds.append(start.milliseconds);
        processorMilliseconds.append(start.processorMilliseconds);
        paintMegabytes.append(start.paintMegabytes);
    }
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each round's launcher figure over the minimal window's of the same round.
QList<double> ratios(const QList<double>& launcher, const QList<double>& minimal)
{
    QList<double> each;
    for (qsizetype round = 0; round < launcher.size(); ++round)
        each.append(launcher[round] / minimal[round]);
    return each;
}

// "median 12.3 (10.1..15.0)", in the given number of decimals.
QString spread(const QList<double>& values, int decimals)
{
    const auto [least, most] = std::minmax_element(values.cbegin(), values.cend());
    return QStringLiteral("median %1 (%2..%3)")
        .arg(median(values), 0, 'f', decimals)
        .arg(*least, 0, 'f', decimals)
        .arg(*most, 0, 'f', decimals);
}

// The first three figures of /proc/loadavg: the run queue averaged over 1, 5 and 15 minutes.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString launcher = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                      : QCoreApplication::applicationDirPath() + QStringLiteral("/../app/tarvel");
    if (!QFileInfo(launcher).isExecutable())
        qFatal("no launcher program at %s", qPrintable(launcher));

    QTemporaryDir folder;
    buildReference(QDir(folder.path()));
    const QString reference = folder.filePath("build/minimal-window");

    // All start in an empty home, so the launcher shows "Not downloaded" and reads nothing of the user's.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("LD_PRELOAD", folder.filePath("build/libfirst-paint.so"));
    QProcess xvfb;
    if (!environment.contains("DISPLAY") && !environment.contains("QT_QPA_PLATFORM")) {
        const QString display = startXvfb(xvfb);
        if (display.isEmpty())
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        else
            environment.insert("DISPLAY", display);
    }
    const QString where = environment.contains("QT_QPA_PLATFORM")
        ? environment.value("QT_QPA_PLATFORM")
        : QStringLiteral("X display ") + environment.value("DISPLAY") + (xvfb.processId() ? " (Xvfb)" : "");

    enum Program { minimal, text, ours, programCount };
    const QString programs[programCount] = { reference, folder.filePath("build/text-window"), launcher };
    Runs runs[programCount];
    double resting = -1;
    const QString loadBefore = loadAverage();
    for (int round = 0; round < warmUpRounds + rounds; ++round) {
        const bool lastRound = round == warmUpRounds + rounds - 1;
        Start starts[programCount];
        // Taken in turn, each first in every third round, so that none always finds the caches another warmed.
        for (int turn = 0; turn < programCount; ++turn) {
            const int program = (round + turn) % programCount;
            starts[program] = measure(programs[program], environment, lastRound && program == ours);
        }
        if (round < warmUpRounds)
            continue;
        for (int program = 0; program < programCount; ++program)
            runs[program].add(starts[program]);
        if (lastRound)
            resting = starts[ours].restingMegabytes;
        std::printf("round %d: minimal window %.1f ms (%.1f ms of processor time), text window %.1f ms (%.1f ms), "
                    "launcher %.1f ms (%.1f ms)\n",
                    round - warmUpRounds + 1, starts[minimal].milliseconds, starts[minimal].processorMilliseconds,
                    starts[text].milliseconds, starts[text].processorMilliseconds, starts[ours].milliseconds,
                    starts[ours].processorMilliseconds);
    }
    const QString loadAfter = loadAverage();
    if (xvfb.processId()) {
        xvfb.terminate();
        xvfb.waitForFinished(10000);
    }

    std::printf("on %s, %d rounds; load average (1, 5, 15 min) %s before, %s after, on %d processors\n",
                qPrintable(where), rounds, qPrintable(loadBefore), qPrintable(loadAfter), QThread::idealThreadCount());
    std::printf("start to first painted window: minimal Qt Widgets window %s ms, text window %s ms, launcher %s ms "
                "(target under 300 ms)\n",
                qPrintable(spread(runs[minimal].milliseconds, 1)), qPrintable(spread(runs[text].milliseconds, 1)),
                qPrintable(spread(runs[ours].milliseconds, 1)));
    std::printf("  ratio launcher / minimal window in each round: %s (target at most 1.2); text window / minimal "
                "window %s\n",
                qPrintable(spread(ratios(runs[ours].milliseconds, runs[minimal].milliseconds), 2)),
                qPrintable(spread(ratios(runs[text].milliseconds, runs[minimal].milliseconds), 2)));
    std::printf("processor time to the first paint: minimal window %s ms, text window %s ms, launcher %s ms\n",
                qPrintable(spread(runs[minimal].processorMilliseconds, 1)),
                qPrintable(spread(runs[text].processorMilliseconds, 1)),
                qPrintable(spread(runs[ours].processorMilliseconds, 1)));
    std::printf("  ratio launcher / minimal window in each round: %s (target at most 1.5); text window / minimal "
                "window %s\n",
                qPrintable(spread(ratios(runs[ours].processorMilliseconds, runs[minimal].processorMilliseconds), 2)),
                qPrintable(spread(ratios(runs[text].processorMilliseconds, runs[minimal].processorMilliseconds), 2)));
    std::printf("resident memory at the first paint: minimal window %s MB, text window %s MB, launcher %s MB "
                "(target under 60 MB)\n",
                qPrintable(spread(runs[minimal].paintMegabytes, 1)), qPrintable(spread(runs[text].paintMegabytes, 1)),
                qPrintable(spread(runs[ours].paintMegabytes, 1)));
    std::printf("launcher resident memory at rest (%d ms after its first paint): %.1f MB\n", restMilliseconds, resting);
    return 0;
}
