#include "Settle.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "base/CancelToken.h"
#include "processes/GameRunner.h"
#include "processes/RunTimings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <list>
#include <memory>
#include <optional>
#include <tuple>

namespace {

const QString standin = QStringLiteral(TARVEL_STANDIN);

// Waits for a run that has already started, with the event loop running meanwhile.
template<class T> Settle::Outcome<T> settled(QCoro::Task<T> task)
{
    // A task has a single owner, so it is moved into the wait.
    return Settle::wait(std::move(task));
}

// A game project for the stand-in: `steps` are the lines of its standin.txt.
QString makeProject(const QTemporaryDir& parent, const QString& name, const QByteArray& steps)
{
    const QString project = parent.filePath(name);
    TestFiles::write(project + "/project.godot", "config_version=5\n[application]\nconfig/name=\"Tarvel\"\n");
    TestFiles::write(project + "/standin.txt", steps);
    return project;
}

QStringList recorded(const QString& project, const QString& what)
{
    QFile file(project + "/standin-" + what + ".txt");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Each line ends in a newline, so splitting leaves an empty last piece: "a\nb\n" becomes "a",
    // "b" and "". An empty file also comes out as an empty list.
    lines.removeLast();
    return lines;
}

// Whether a process has ended but nobody has reaped it yet. Linux only: elsewhere it reads as running.
bool unreaped(const QString& pid)
{
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may itself hold
    // spaces or a ")". Searching for the last one is therefore needed: in "42 (a b) Z 1" it is at
    // index 7, and two further on is the "Z" of an ended process not yet reaped.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

// Whether the stand-in that last ran in `mode` ("import", "play") or its helper ("play-helper") has really ended.
bool exited(const QString& project, const QString& what)
{
    const QStringList pid = recorded(project, what + "-pid");
    // Signal 0 delivers nothing and only tests whether the process exists; ESRCH means it does
    // not. An ended but unreaped process still answers to it, hence the second test. Without a
    // recorded id the result is false, so a program that never started does not count as ended.
    return pid.size() == 1 && ((::kill(pid.first().toInt(), 0) == -1 && errno == ESRCH) || unreaped(pid.first()));
}

QStringList playArguments(const QString& project)
{
    return { "--path", project, "--windowed" };
}

} // namespace

class TestGameRunner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void importPassesTheFixedCommandLine_data();
    void importPassesTheFixedCommandLine();
    void playReportsHowTheGameEnded_data();
    void playReportsHowTheGameEnded();
    void stayedOpenOnlyForAGameStillRunningAfterTheOpenTime();
    void stopRightAfterTheStartEndsTheGame();
    void stopEndsTheGameBeforePlayReturns_data();
    void stopEndsTheGameBeforePlayReturns();
    void trippedTokenStartsNoEngine();
    void stopEndsTheEngineWithTheProgramsItStarted_data();
    void stopEndsTheEngineWithTheProgramsItStarted();
    void missingEngineThrowsAndLeavesNoRun_data();
    void missingEngineThrowsAndLeavesNoRun();
};

namespace {

// Short, so that a game reaches it quickly; the shipped time is ten seconds.
constexpr std::chrono::milliseconds openAfter(2000);
// The same time as `openAfter`, in the unit of PlayResult's `seconds`. Both have to be changed
// together.
constexpr double openAfterSeconds = 2.0;

} // namespace

void TestGameRunner::initTestCase()
{
    using namespace std::chrono_literals;
    // Applies to all tests below. With 300 ms, an import that ignores the stop signal is killed
    // soon enough for a test to wait for it.
    RunTimings::setCurrent({ .stayedOpenAfter = openAfter, .forceOfferAfter = 0ms, .importKillAfter = 300ms });
}

void TestGameRunner::importPassesTheFixedCommandLine_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("import succeeds") << QByteArray("import print out Importing\n") << 0 << QStringList { "Importing" };
    // Text on the error stream must arrive through the same line callback as ordinary output.
    QTest::newRow("import fails") << QByteArray("import print err ERROR: broken\nimport exit 2\n") << 2
                                  << QStringList { "ERROR: broken" };
}

void TestGameRunner::importPassesTheFixedCommandLine()
{
    QFETCH(QByteArray, steps);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    // The two spaces check that the path is handed over as one argument: going through a shell or
    // a split command line would break it up or merge the spaces.
    const QString project = makeProject(folder, "my game  folder", steps);
    GameRunner runner;
    QStringList received;
    const auto outcome = settled(runner.runImport(
        standin, project, LineBatch::perLine([&received](const QString& line) { received.append(line); }), {}));
    QCOMPARE(outcome.error, QString());
    // A failing import is a result and not an exception: in the second row `error` is empty and
    // the value is 2.
    QCOMPARE(outcome.value, status);
    QCOMPARE(received, lines);
    QCOMPARE(recorded(project, "import-args"), (QStringList { "--headless", "--import", "--path", project, "--quit" }));
    // The project's .godot folder must exist after a successful import and must be absent after a
    // failed one.
    QCOMPARE(QDir(project + "/.godot").exists(), status == 0);
    QVERIFY(!runner.isRunning());
}

void TestGameRunner::playReportsHowTheGameEnded_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<double>("atLeastSeconds");
    QTest::addColumn<QStringList>("lines");
    const QString esc(QChar(0x1b));
    // The script spells the escape character as \e, while the expected line holds the real
    // character 0x1b. Colour codes must pass through the runner unchanged.
    QTest::newRow("normal quit with coloured output")
        << QByteArray("play print out Hello\nplay print err \\e[31mERROR: Vulkan\\e[0m\n")
        << QStringList { "--windowed", "--resolution", "1280x720" } << 0 << 0.0
        << QStringList { "Hello", esc + "[31mERROR: Vulkan" + esc + "[0m" };
    QTest::newRow("crash after a while") << QByteArray("play sleep 0.5\nplay exit 1\n")
                                         << QStringList { "--fullscreen" } << 1 << 0.5 << QStringList();
    // With no steps, the outcome depends on the arguments alone. PROJECT takes the place of the
    // temporary path, which differs from run to run.
    QTest::newRow("command line the engine refuses")
        << QByteArray() << QStringList { "--maximized" } << 64 << 0.0
        << QStringList { "ERROR: unexpected arguments: --path PROJECT --maximized" };
}

void TestGameRunner::playReportsHowTheGameEnded()
{
    QFETCH(QByteArray, steps);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(double, atLeastSeconds);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    const QString project = makeProject(folder, "game", steps);
    const QStringList arguments = QStringList { "--path", project } + options;
    GameRunner runner;
    QStringList received;
    int stayedOpen = 0;
    const auto outcome = settled(
        runner.play(standin, arguments, LineBatch::perLine([&received](const QString& line) { received.append(line); }),
                    [&stayedOpen] { ++stayedOpen; }, {}));
    QCOMPARE(outcome.error, QString());
    QVERIFY(outcome.value);
    // A crash is reported through the exit code, just like a normal quit; `error` stays empty in
    // both cases.
    QCOMPARE(outcome.value->exitCode, exitCode);
    QCOMPARE(outcome.value->stoppedByUser, false);
    QVERIFY2(outcome.value->seconds >= atLeastSeconds, qPrintable(QString::number(outcome.value->seconds)));
    // Swaps the real project path for the word used in the table, so that the refusal message can
    // be compared as a whole.
    QCOMPARE(received.replaceInStrings(project, "PROJECT"), lines);
    // The row with code 64 is about a refused command line, so its arguments are checked through
    // the message and not through the record.
    if (exitCode != 64)
        QCOMPARE(recorded(project, "play-args"), arguments);
    // The rows script games of half a second at most, well below the open time of two seconds, so
    // the callback must not come.
    QCOMPARE(stayedOpen, 0);
    QVERIFY(!runner.isRunning());
}

void TestGameRunner::stayedOpenOnlyForAGameStillRunningAfterTheOpenTime()
{
    // All games run side by side, so the open time is waited for only once. Those that close just before it are
    // where a timer that fires early would count them as having stayed open. What counts is how long each game
    // really ran: on a loaded machine one that sleeps 1.95 s may well run past two seconds.
    struct Game
    {
        QString name;
        double sleep = 0;
        int exitCode = 0;
        GameRunner runner;
        int calls = 0;
        bool runningWhenCalled = false;
        // Optional because the task is started only after the Game is in the list. It is declared
        // after `runner`, so it is destroyed before the runner it works with.
        std::optional<QCoro::Task<PlayResult>> run;
    };
    const QList<std::tuple<QString, double, int>> games {
        { "early", 0.5, 1 }, { "almost", 1.6, 0 },  { "nearly", 1.8, 0 },
        { "just", 1.9, 0 },  { "barely", 1.95, 0 }, { "late", 3.5, 0 },
    };
    QTemporaryDir folder;
    // A list keeps its elements where they are while more are added. The callbacks hold references
    // to a Game, which a growing vector would leave dangling.
    std::list<Game> runs;
    for (const auto& [name, sleep, exitCode] : games) {
        const QString steps = QString("play sleep %1\nplay exit %2\n").arg(sleep).arg(exitCode);
        Game& game = runs.emplace_back();
        game.name = name;
        game.sleep = sleep;
        game.exitCode = exitCode;
        const QString project = makeProject(folder, name, steps.toUtf8());
        game.run = game.runner.play(
            standin, playArguments(project), [](const LineBatch&) {},
            [&game, project] {
                ++game.calls;
                // Samples the state at the moment of the call: the runner must still report a run
                // and the process must still exist. A call that comes just after the game's end
                // would be caught here.
                game.runningWhenCalled = game.runner.isRunning() && !exited(project, "play");
            },
            {});
    }
    // Waiting for one game runs the event loop for all of them, so the others keep going and their
    // callbacks still come on time.
    for (Game& game : runs) {
        const auto outcome = settled(std::move(*game.run));
        QVERIFY2(outcome.value, qPrintable(game.name));
        QCOMPARE(outcome.value->exitCode, game.exitCode);
        const double ran = outcome.value->seconds;
        QVERIFY2(ran >= game.sleep, qPrintable(game.name));
        const QString calls = QString("%1 ran %2 s and was called %3 times").arg(game.name).arg(ran).arg(game.calls);
        // Judged by the measured time: under 2.0 s no call is allowed, and from 2.5 s on exactly
        // one is required. In between, the game's end and the timer may come in either order, so
        // both none and one pass. The 3.5 s game always needs its call; a 1.95 s game that took
        // 2.1 s may have had one.
        if (ran < openAfterSeconds)
            QVERIFY2(game.calls == 0, qPrintable(calls));
        else if (ran >= openAfterSeconds + 0.5)
            QVERIFY2(game.calls == 1, qPrintable(calls));
        else
            QVERIFY2(game.calls <= 1, qPrintable(calls));
        // Holds for both outcomes: without a call the flag has kept its initial false.
        QCOMPARE(game.runningWhenCalled, game.calls == 1);
    }
}

void TestGameRunner::stopRightAfterTheStartEndsTheGame()
{
    QTemporaryDir folder;
    const QString project = makeProject(folder, "game", "play sleep 3\n");
    GameRunner runner;
    CancelSource cancel;
    auto run = runner.play(
        standin, playArguments(project), [](const LineBatch&) {}, [] {}, cancel.token());
    // Cancels before the event loop has run again, so the stop meets a game that has only just
    // been started.
    cancel.cancel();
    const auto outcome = settled(std::move(run));
    QVERIFY(outcome.value);
    // 15 is the number of SIGTERM. A normal end of the scripted three-second sleep would not give
    // it.
    QCOMPARE(outcome.value->exitCode, 15);
    QCOMPARE(outcome.value->stoppedByUser, true);
}

void TestGameRunner::stopEndsTheGameBeforePlayReturns_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<double>("atLeastSeconds");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("game ends at once") << QByteArray("play print out started\nplay stay\n") << 0.0
                                       << QStringList { "started" };
    // The signal is ignored for 1.5 s and no force is used, so play() has to wait. The line
    // printed at the very end must still be delivered before it returns.
    QTest::newRow("game ignores the signal for a while")
        << QByteArray("play ignore-term 1.5\nplay print out started\nplay stay\n") << 1.5
        << QStringList { "started", "terminated after a delay" };
}

void TestGameRunner::stopEndsTheGameBeforePlayReturns()
{
    QFETCH(QByteArray, steps);
    QFETCH(double, atLeastSeconds);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    const QString project = makeProject(folder, "game", steps);
    GameRunner runner;
    CancelSource cancel;
    QStringList received;
    bool runningWhenStopped = false;
    const auto outcome = settled(runner.play(
        standin, playArguments(project), LineBatch::perLine([&](const QString& line) {
            received.append(line);
            // Stopping on this line makes sure the script has passed its earlier steps, so
            // "ignore-term" is already in effect when the signal arrives.
            if (line == "started") {
                runningWhenStopped = runner.isRunning();
                cancel.cancel();
            }
        }),
        [] {}, cancel.token()));
    QVERIFY(runningWhenStopped);
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->stoppedByUser, true);
    QCOMPARE(outcome.value->exitCode, 15);
    QVERIFY2(outcome.value->seconds >= atLeastSeconds, qPrintable(QString::number(outcome.value->seconds)));
    QCOMPARE(received, lines);
    // Checked once, without polling: the process must be gone by the time play() has returned.
    QVERIFY(exited(project, "play"));
    QVERIFY(!runner.isRunning());
}

// A job cancelled before its run starts no engine; the next job, with a token of its own, runs as usual.
void TestGameRunner::trippedTokenStartsNoEngine()
{
    QTemporaryDir folder;
    const QString project = makeProject(folder, "game", "play exit 0\nimport exit 0\n");
    GameRunner runner;
    CancelSource cancelled;
    cancelled.cancel();
    // Both kinds of run have to refuse a token that was cancelled beforehand, and report it as
    // "Cancelled" rather than as a result with `stoppedByUser` set.
    QCOMPARE(settled(runner.play(
                         standin, playArguments(project), [](const LineBatch&) {}, [] {}, cancelled.token()))
                 .error,
             "Cancelled");
    QCOMPARE(settled(runner.runImport(
                         standin, project, [](const LineBatch&) {}, cancelled.token()))
                 .error,
             "Cancelled");
    QCOMPARE(recorded(project, "play-args"), QStringList());
    QCOMPARE(recorded(project, "import-args"), QStringList());
    QVERIFY(!runner.isRunning());
    // Uses the same runner again, to show that the refused runs left no state in it that would
    // block or stop the next one.
    const auto played = settled(runner.play(
        standin, playArguments(project), [](const LineBatch&) {}, [] {}, {}));
    QCOMPARE(played.value->stoppedByUser, false);
    const auto imported = settled(runner.runImport(standin, project, [](const LineBatch&) {}, {}));
    QCOMPARE(imported.value, 0);
}

void TestGameRunner::stopEndsTheEngineWithTheProgramsItStarted_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    // "helper" comes before "print out started", so the helper has been started by the time the
    // test sees that line and acts.
    const QByteArray obeying = "helper\nprint out started\nstay\n";
    // Here the signal is ignored before the helper starts, so the polite stop is not enough and
    // the run must end with 9, the number of SIGKILL.
    const QByteArray ignoring = "ignore-term 30\n" + obeying;
    QTest::newRow("Stop of a game") << "play" << obeying << "stop" << 15;
    QTest::newRow("cancel of an import") << "import" << obeying << "stop" << 15;
    QTest::newRow("quit during a game") << "play" << obeying << "quit" << 15;
    QTest::newRow("Force Stop of a game that ignores the signal") << "play" << ignoring << "force" << 9;
    // The test sends no force here: an import is killed by the runner itself once
    // `importKillAfter` has passed, while a game needs forceStop().
    QTest::newRow("cancel of an import that ignores the signal") << "import" << ignoring << "stop" << 9;
    // The helper starts before the signal is ignored, so it obeys; the game ends of itself a second later.
    QTest::newRow("quit waits for a game that ignores the signal")
        << "play" << QByteArray("helper\nignore-term 1\nprint out started\nstay\n") << "quit" << 15;
}

// Quitting destroys the runner during the run.
void TestGameRunner::stopEndsTheEngineWithTheProgramsItStarted()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, steps);
    QFETCH(QString, action);
    QFETCH(int, status);
    QByteArray modeSteps;
    // Puts the mode before each step, so "helper" becomes "play helper". The newline at the end
    // yields an empty piece, which is skipped.
    for (const QByteArray& step : steps.split('\n'))
        if (!step.isEmpty())
            modeSteps += mode.toUtf8() + ' ' + step + '\n';
    QTemporaryDir folder;
    const QString project = makeProject(folder, "game", modeSteps);
    // Held by pointer so that the "quit" rows can destroy it while the run is under way.
    auto runner = std::make_unique<GameRunner>();
    CancelSource cancel;
    const CancelToken token = cancel.token();
    bool started = false;
    const LineBatchCallback onLine
        = LineBatch::perLine([&started](const QString& line) { started = started || line == "started"; });
    // Gives both kinds of run one result type, the exit status. The lambda needs its name: a
    // coroutine reaches its captures through the lambda object, which must therefore live until
    // the task has finished.
    const auto run = [&]() -> QCoro::Task<int> {
        if (mode == "import")
            co_return co_await runner->runImport(standin, project, onLine, token);
        const std::function<void()> onStayedOpen = [] {};
        co_return (co_await runner->play(standin, playArguments(project), onLine, onStayedOpen, token)).exitCode;
    };
    auto running = run();
    QTRY_VERIFY(started);
    // Makes sure the helper's id is on record before the stop. Without it, the last check below
    // could not tell whether the helper ended.
    QCOMPARE(recorded(project, mode + "-helper-pid").size(), 1);
    if (action == "quit") {
        // The destructor has to end the programs, and the task that was waiting must still finish
        // with its status below.
        runner.reset();
    } else {
        cancel.cancel();
        // Force follows the ordinary stop and does not replace it.
        if (action == "force")
            runner->forceStop();
    }
    QCOMPARE(settled(std::move(running)).value, status);
    QVERIFY(exited(project, mode));
    // Polled, unlike the engine above: the task waits for the engine's own end, and the helper may
    // take a moment longer to go.
    QTRY_VERIFY(exited(project, mode + "-helper"));
}

void TestGameRunner::missingEngineThrowsAndLeavesNoRun_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("play") << false;
    QTest::newRow("import") << true;
}

void TestGameRunner::missingEngineThrowsAndLeavesNoRun()
{
    QFETCH(bool, import);
    QTemporaryDir folder;
    const QString project = makeProject(folder, "game", "play stay\n");
    const QString engine = folder.filePath("no-engine-here");
    GameRunner runner;
    int calls = 0;
    // Output and the stayed-open callback feed the same counter, so a single zero shows that
    // neither was called.
    const auto count = [&calls](const LineBatch&) { ++calls; };
    QString error;
    if (import)
        error = settled(runner.runImport(engine, project, count, {})).error;
    else
        error = settled(runner.play(engine, playArguments(project), count, [&calls] { ++calls; }, {})).error;
    // Only asks that there is an error, as the wording may come from the system.
    QVERIFY(!error.isEmpty());
    QVERIFY(!runner.isRunning());
    QCOMPARE(calls, 0);
}

TARVEL_TEST_MAIN(TestGameRunner)
#include "tst_GameRunner.moc"
