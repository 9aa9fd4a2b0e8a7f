// Takes the engine's place in tests: it accepts exactly the engine's command lines and does what the
// project's "standin.txt" asks, one step per line, each for one mode ("import" or "play"), in order:
//
//   play print out Hello \e[31mred\e[0m   a line on standard output ("\e" is the escape character)
//   play print err ERROR: Vulkan          a line on standard error
//   play long-line 100000000              that many "x" on standard output, with no line feed
//   play count 20000                      "line 1" to "line 20000" on standard output, as fast as it takes them
//   play ticks 10                         "tick 1", "tick 2"... on standard output, one every 10 ms, until terminated
//   play helper                           start a helper program, which lives on for up to a minute and, like the
//                                         stand-in at this point, obeys or ignores the terminate signal
//   play sleep 2.5                        wait that many seconds
//   play stay                             wait until terminated
//   play vulkan-fails                     unless started with "--rendering-driver opengl3", say that the driver
//                                         lacks the Vulkan version the engine needs, as the engine does, and end
//                                         with status 1
//   play ignore-term 3                    a terminate signal within the next 3 seconds acts only after them
//   play save                             create the game's saves folder with a file in it
//   play exit 1                           end with that status
//
// Without an exit step a run ends with status 0; an import that ends with 0 creates the project's ".godot"
// folder. Each run records its arguments, one per line, in "standin-<mode>-args.txt" and its process id in
// "standin-<mode>-pid.txt" inside the project folder, and its helper's process id in "standin-<mode>-helper-pid.txt".

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString importMode = QStringLiteral("import");
const QString playMode = QStringLiteral("play");

volatile std::sig_atomic_t terminateReceived = 0;
Clock::time_point ignoreTerminateUntil;

struct CommandLine
{
    QString mode;
    QString project;
    // Empty for the engine's own choice.
    QString renderingDriver;
};

struct Step
{
    QString command;
    QString argument;
};

int fail(int status, const QString& message)
{
    std::fprintf(stderr, "ERROR: %s\n", qUtf8Printable(message));
    return status;
}

std::optional<CommandLine> importCommandLine(const QStringList& arguments)
{
    if (arguments.size() == 5 && arguments[0] == "--headless" && arguments[1] == "--import" && arguments[2] == "--path"
        && arguments[4] == "--quit")
        return CommandLine { importMode, arguments[3], {} };
    return std::nullopt;
}

// The driver of a trailing "--rendering-driver NAME", which is taken off the arguments; empty without one.
std::optional<QString> takeRenderingDriver(QStringList& arguments)
{
    static const QStringList drivers { "vulkan", "opengl3", "opengl3_es" };
    const qsizetype option = arguments.size() - 2;
    if (option < 0 || arguments[option] != "--rendering-driver")
        return QString();
    const QString driver = arguments.takeLast();
    arguments.removeLast();
    if (!drivers.contains(driver))
        return std::nullopt;
    return driver;
}

std::optional<CommandLine> playCommandLine(QStringList arguments)
{
    static const QRegularExpression size(QStringLiteral("^[1-9][0-9]*x[1-9][0-9]*$"));
    const std::optional<QString> renderingDriver = takeRenderingDriver(arguments);
    const bool windowMode = arguments.size() >= 3 && arguments[0] == "--path"
        && (arguments[2] == "--fullscreen" || arguments[2] == "--windowed");
    const bool resolution = arguments.size() == 3
        || (arguments.size() == 5 && arguments[3] == "--resolution" && size.match(arguments[4]).hasMatch());
    if (renderingDriver && windowMode && resolution)
        return CommandLine { playMode, arguments[1], *renderingDriver };
    return std::nullopt;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QString recordPrefix(const CommandLine& commandLine)
{
    return commandLine.project + "/standin-" + commandLine.mode;
}

void recordPid(const QString& path, qint64 pid)
{
    writeFile(path, QByteArray::number(pid) + '\n');
}

void record(const CommandLine& commandLine, const QStringList& arguments)
{
    const QString prefix = recordPrefix(commandLine);
    writeFile(prefix + "-args.txt", (arguments.join('\n') + '\n').toUtf8());
    recordPid(prefix + "-pid.txt", QCoreApplication::applicationPid());
}

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n');
}

QList<Step> stepsFor(const CommandLine& commandLine)
{
    QList<Step> steps;
    for (const QString& line : fileLines(commandLine.project + "/standin.txt")) {
        const QStringList words = line.split(' ');
        if (words.size() >= 2 && words[0] == commandLine.mode)
            steps.append({ words[1], words.mid(2).join(' ') });
    }
    return steps;
}

// The name from the project's `config/name="..."` line, made safe for a folder as the engine does.
QString savesFolderName(const QString& project)
{
    static const QRegularExpression nameLine(QStringLiteral("^config/name=\"(.*)\"$"));
    QString name;
    for (const QString& line : fileLines(project + "/project.godot")) {
        const auto match = nameLine.match(line);
        if (match.hasMatch())
            name = match.captured(1);
    }
    for (const QChar unsafe : QStringLiteral(":*?\"<>|/\\"))
        name.replace(unsafe, '-');
    while (name.endsWith('.'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("[unnamed project]") : name;
}

QString userDataFolder()
{
#ifdef Q_OS_MACOS
    return QDir::homePath() + "/Library/Application Support/Godot";
#else
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    return (QDir::isAbsolutePath(dataHome) ? dataHome : QDir::homePath() + "/.local/share") + "/godot";
#endif
}

void save(const QString& project)
{
    const QString folder = userDataFolder() + "/app_userdata/" + savesFolderName(project);
    QDir().mkpath(folder);
    writeFile(folder + "/save.dat", "saved\n");
}

void writeLine(std::FILE* stream, const QString& text)
{
    const QByteArray line = (QString(text).replace("\\e", "\x1b") + '\n').toUtf8();
    std::fwrite(line.constData(), 1, line.size(), stream);
    std::fflush(stream);
}

// "out TEXT" or "err TEXT".
void print(const QString& argument)
{
    writeLine(argument.section(' ', 0, 0) == "err" ? stderr : stdout, argument.section(' ', 1));
}

void printCount(int count)
{
    QByteArray lines;
    for (int number = 1; number <= count; ++number)
        lines += "line " + QByteArray::number(number) + '\n';
    std::fwrite(lines.constData(), 1, lines.size(), stdout);
    std::fflush(stdout);
}

void printTicks(int periodMs)
{
    for (int number = 1;; ++number) {
        writeLine(stdout, "tick " + QString::number(number));
        std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
    }
}

void printLongLine(qint64 length)
{
    const QByteArray block(64 * 1024, 'x');
    for (qint64 left = length; left > 0; left -= block.size())
        std::fwrite(block.constData(), 1, std::min<qint64>(left, block.size()), stdout);
    std::fflush(stdout);
}

// Like an engine's crash reporter: a program of its own that the engine's end does not end.
void startHelper(const CommandLine& commandLine)
{
    const pid_t helper = ::fork();
    if (helper == 0) {
        // Only async-signal-safe calls here. The alarm ends a helper that nobody stops.
        ::alarm(60);
        for (;;)
            ::pause();
    }
    if (helper > 0)
        recordPid(recordPrefix(commandLine) + "-helper-pid.txt", helper);
}

// What the engine prints when the graphics driver lacks the Vulkan version it needs; the run then ends with 1.
int failVulkan()
{
    writeLine(stderr, "ERROR: Your video card drivers seem not to support the required Vulkan version.");
    writeLine(stderr, "If possible, consider updating your video card drivers or using the OpenGL 3 driver.");
    writeLine(stderr, "You can enable the OpenGL 3 driver by starting the engine with: --rendering-driver opengl3");
    return 1;
}

void noteTerminate(int)
{
    terminateReceived = 1;
}

Clock::time_point secondsFromNow(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void ignoreTerminateFor(double seconds)
{
    ignoreTerminateUntil = secondsFromNow(seconds);
    std::signal(SIGTERM, noteTerminate);
}

// A terminate signal noted while it was ignored ends the program once the ignoring time is over.
void obeyPendingTerminate()
{
    if (!terminateReceived || Clock::now() < ignoreTerminateUntil)
        return;
    writeLine(stdout, "terminated after a delay");
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
}

void waitUntil(std::optional<Clock::time_point> end)
{
    while (!end || Clock::now() < *end) {
        obeyPendingTerminate();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int runSteps(const CommandLine& commandLine)
{
    for (const Step& step : stepsFor(commandLine)) {
        if (step.command == "print")
            print(step.argument);
        else if (step.command == "long-line")
            printLongLine(step.argument.toLongLong());
        else if (step.command == "count")
            printCount(step.argument.toInt());
        else if (step.command == "ticks")
            printTicks(step.argument.toInt());
        else if (step.command == "helper")
            startHelper(commandLine);
        else if (step.command == "sleep")
            waitUntil(secondsFromNow(step.argument.toDouble()));
        else if (step.command == "stay")
            waitUntil(std::nullopt);
        else if (step.command == "vulkan-fails") {
            if (commandLine.renderingDriver != "opengl3")
                return failVulkan();
        } else if (step.command == "ignore-term")
            ignoreTerminateFor(step.argument.toDouble());
        else if (step.command == "save")
            save(commandLine.project);
        else if (step.command == "exit")
            return step.argument.toInt();
        else
            return fail(70, "standin.txt has an unknown step: " + step.command);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    std::optional<CommandLine> commandLine = importCommandLine(arguments);
    if (!commandLine)
        commandLine = playCommandLine(arguments);
    if (!commandLine)
        return fail(64, "unexpected arguments: " + arguments.join(' '));
    if (!QFileInfo(commandLine->project).isDir())
        return fail(1, "no project folder at " + commandLine->project);
    record(*commandLine, arguments);
    if (!QFileInfo(commandLine->project + "/project.godot").isFile())
        return fail(1, "no project.godot in " + commandLine->project);
    const int status = runSteps(*commandLine);
    obeyPendingTerminate();
    if (commandLine->mode == importMode && status == 0)
        QDir(commandLine->project).mkpath(".godot/imported");
    return status;
}
