/*
 * Runs the installed game and decides what its end means. launchGame() starts the engine, shows
 * the game as open once the runner says so, and after the end gives the last output time to arrive
 * before judgeGameEnd() reads the log. That judgement rests on who ended the game, how long it ran
 * and its exit code, and leads either back to the state on disk or to a failure report with a
 * hint. stopGame() works through m_cancel, whose token launchGame() gave the runner.
 */
#include "base/LauncherFolder.h"
#include "core/AppModel.h"

#include "base/PlatformError.h"
#include "core/Desktop.h"
#include "downloads/FileSystem.h"
#include "processes/RunTimings.h"

#include <QCoroTimer>
#include <QDir>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace {

// Lines of the engine still on their way to the log when it ends.
constexpr std::chrono::milliseconds graceAfterTheEnd(200);
constexpr qsizetype linesInAReport = 30;

// The plural ending is left out for exactly 1: "after 1 second", but "after 0 seconds" and "after
// 2 seconds".
QString failedStartSummary(qint64 seconds, int exitCode)
{
    return QStringLiteral("The game closed after %1 second%2 (exit code %3), so it did not start properly.")
        .arg(seconds)
        .arg(seconds == 1 ? QString() : QStringLiteral("s"))
        .arg(exitCode);
}

// Used only for a run that lasted long enough to count as open and then ended with an exit code
// other than 0.
QString crashSummary(qint64 seconds, int exitCode)
{
    return QStringLiteral("The game stopped unexpectedly after %1 seconds (exit code %2).").arg(seconds).arg(exitCode);
}

} // namespace

QCoro::Task<> AppModel::launchGame(QString engine, QString project)
{
    setState(AppState::starting());
    setStepText(QStringLiteral("Starting the game…"));
    setProgress(std::nullopt);
    setDetail({});
    const QStringList arguments = playArguments(project);
    appendLauncherLine(QStringLiteral("Starting: Godot ") + arguments.join(u' '));
    const QPointer<AppModel> self(this);
    // Named, not built inside the awaited call: g++ 12 destroys a lambda argument of a co_await expression twice.
    const std::function<void()> showOpen = [self] {
        // The report may come after the state has moved on, so only a game still shown as starting
        // becomes a playing one.
        if (self && self->m_state.is(AppState::Kind::starting)) {
            self->setState(AppState::playing());
            self->setStepText(QStringLiteral("The game is open"));
        }
    };
    const LineCallback toLog = lineSink();
    PlayResult result;
    try {
        result = co_await m_runner.play(engine, arguments, toLog, showOpen, m_cancel.token());
    } catch (const PlatformError& failure) {
        // A failed start is told here and ends the run normally. Any other exception goes on to
        // the catch in runAll().
        setState(AppState::needs(QStringLiteral("Could not start the engine: ") + failure.description));
        co_return;
    }
    // lineSink() posts each line to the main thread, so the last ones can still be queued now.
    // Without the wait they would be missing from the report.
    co_await QCoro::sleepFor(graceAfterTheEnd);
    if (self)
        self->judgeGameEnd(result);
}

void AppModel::stopGame()
{
    // A first stop goes through the token; force is offered only once the runner says that a stop
    // was ignored.
    if (!m_runner.stopIgnored()) {
        m_cancel.cancel();
        return;
    }
    const int answer = m_desktop.showAlert({ QStringLiteral("The game is not responding"),
                                             QStringLiteral("Force it to stop? Unsaved progress may be lost."),
                                             { QStringLiteral("Force Stop"), QStringLiteral("Wait") } });
    if (answer == 0)
        m_runner.forceStop();
}

QStringList AppModel::playArguments(const QString& project) const
{
    QStringList arguments { QStringLiteral("--path"), project,
                            m_fullscreen ? QStringLiteral("--fullscreen") : QStringLiteral("--windowed") };
    // Without a chosen size the option is left out altogether, and the arguments end with the
    // window mode.
    if (const std::optional<QString> size = m_resolution.argument())
        arguments << QStringLiteral("--resolution") << *size;
    return arguments;
}

void AppModel::judgeGameEnd(const PlayResult& result)
{
    // A game still running this long counts as open; one that ends sooner did not start properly.
    const double openAfterSeconds = std::chrono::duration<double>(RunTimings::current().stayedOpenAfter).count();
    // Tested first, because a stopped game may end early or with an odd exit code, and neither is
    // a failure then.
    if (result.stoppedByUser) {
        appendLauncherLine(QStringLiteral("Game stopped"));
        refreshState();
        return;
    }
    // Both conditions are needed: a game that closes too soon counts as a failed start even with
    // exit code 0.
    if (result.seconds >= openAfterSeconds && result.exitCode == 0) {
        appendLauncherLine(QStringLiteral("Game closed normally"));
        refreshState();
        return;
    }
    // Cut, not rounded, so 3.9 seconds are told as 3. The comparisons use the uncut value.
    const auto seconds = static_cast<qint64>(std::trunc(result.seconds));
    const QString summary = result.seconds < openAfterSeconds ? failedStartSummary(seconds, result.exitCode)
                                                              : crashSummary(seconds, result.exitCode);
    const QStringList logged = m_log.lines();
    // With 100 lines logged the report starts at index 70; with 12 the difference is -18, raised
    // to 0, and all 12 are taken.
    const QStringList lastLines = logged.mid(std::max<qsizetype>(0, logged.size() - linesInAReport));
    setFailure(FailureReport { summary + u' ' + plainHint(lastLines), lastLines });
    setState(AppState::needs(summary));
}

QString AppModel::plainHint(const QStringList& lines, const HostPlatform& platform)
{
    const QString text = lines.join(u'\n').toLower();
    const auto mentions = [&text](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(),
                           [&text](const char* word) { return text.contains(QLatin1String(word)); });
    };
    // The first match wins: lines that mention both the GPU and a script error get the graphics
    // hint. The words are lower case because the text was lowered above.
    if (mentions({ "vulkan", "metal", "gpu", "rendering" }))
        return platform.graphicsHint();
    if (mentions({ "script error", "parse error" }))
        return QStringLiteral("The game's scripts reported errors. The log below shows where.");
    return QStringLiteral("The last lines of the log below may show why.");
}

void AppModel::clearMarkers()
{
    // importStep() skips the import while a marker exists, so removing the markers makes the next
    // setup import again. Hidden and System bring in dot files and broken links, which the listing
    // would otherwise pass over.
    const QDir root(LauncherFolder::root());
    for (const QString& name :
         root.entryList({ LauncherFolder::importMarkerPattern() },
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive))
        FileSystem::removeTree(root.filePath(name));
}
