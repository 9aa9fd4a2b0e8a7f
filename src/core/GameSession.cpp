/*
 * Carries one start of the game from the first status text to the verdict on its end. The play
 * coroutine fixes the graphics driver, hands the arguments to the runner and waits; a callback
 * marks the game as open in the meantime. Once the engine has ended, the result is sorted into
 * stopped, closed normally or failed. The first two refresh the state from disk, while a failure
 * leaves a report built from the tail of the log.
 */
#include "core/GameSession.h"

#include "base/LogCategories.h"
#include "base/PlatformError.h"
#include "core/Desktop.h"
#include "core/DiskState.h"
#include "core/RunReports.h"
#include "core/ViewState.h"
#include "processes/LogStore.h"
#include "processes/RunTimings.h"

#include <QCoroTimer>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace {

// Lines of the engine still on their way to the log when it ends.
constexpr std::chrono::milliseconds graceAfterTheEnd(200);
constexpr qsizetype linesInAReport = 30;

QString failedStartSummary(qint64 seconds, int exitCode)
{
    return GameSession::tr("The game closed after %n second(s) (exit code %1), so it did not start properly.", nullptr,
                           int(seconds))
        .arg(exitCode);
}

QString crashSummary(qint64 seconds, int exitCode)
{
    return GameSession::tr("The game stopped unexpectedly after %n second(s) (exit code %1).", nullptr, int(seconds))
        .arg(exitCode);
}

} // namespace

GameSession::GameSession(ViewState& view, RunReports& reports, LogStore& log, Desktop& desktop,
                         GraphicsChoice& graphics, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_reports(reports)
    , m_log(log)
    , m_desktop(desktop)
    , m_graphics(graphics)
{ }

QCoro::Task<> GameSession::play(ReadyGame game, QStringList windowArguments, GraphicsChoice::Start graphics,
                                CancelToken cancel)
{
    m_view.beginStep(AppState::starting(), tr("Starting the game…"));
    // Must come before arguments() below, which reads the choice recorded here; the later calls
    // for staying open and for failure rely on it too.
    m_graphics.beginStart(graphics);
    const QStringList arguments = windowArguments + m_graphics.arguments();
    m_reports.tell(tr("Starting: Godot %1").arg(arguments.join(u' ')));
    const QPointer<GameSession> self(this);
    const std::function<void()> showOpen = [self] {
        // Only a start still shown as starting may become playing, so a late call cannot overwrite
        // another state.
        if (self && self->m_view.state().is(AppState::Kind::starting)) {
            self->m_view.setState(AppState::playing());
            self->m_view.setStepText(tr("The game is open"));
            self->m_graphics.startStayedOpen();
        }
    };
    const LineBatchCallback toLog = m_reports.output();
    PlayResult result;
    try {
        // Suspends until the game has ended; showOpen is the runner's way to report in between.
        result = co_await m_runner.play(game.engine, arguments, toLog, showOpen, cancel);
    } catch (const PlatformError& failure) {
        m_view.setState(AppState::needs(tr("Could not start the engine: %1").arg(failure.description)));
        co_return;
    }
    co_await QCoro::sleepFor(graceAfterTheEnd);
    if (self)
        self->judgeEnd(result);
}

void GameSession::offerForceStop()
{
    const int answer = m_desktop.showAlert({ tr("The game is not responding"),
                                             tr("Force it to stop? Unsaved progress may be lost."),
                                             { tr("Force Stop"), tr("Wait") } });
    // Button 0 is Force Stop. Wait (1) and a dismissed alert (-1) both leave the game running.
    if (answer == 0)
        m_runner.forceStop();
}

void GameSession::judgeEnd(const PlayResult& result)
{
    qCDebug(lcModel) << "game ended: exit code" << result.exitCode << "after" << result.seconds << "s, stopped"
                     << result.stoppedByUser;
    // Tested first, so the exit code and running time of a game the user stopped are never judged.
    if (result.stoppedByUser) {
        m_reports.tell(tr("Game stopped"));
        DiskState::refresh(m_view);
        return;
    }
    // A game still running this long counts as open; one that ends sooner did not start properly.
    const double openAfterSeconds = std::chrono::duration<double>(RunTimings::current().stayedOpenAfter).count();
    // Both conditions are needed: an early end counts as a failed start even with exit code 0, and
    // a late end with any other code counts as a crash.
    if (result.seconds >= openAfterSeconds && result.exitCode == 0) {
        m_reports.tell(tr("Game closed normally"));
        DiskState::refresh(m_view);
        return;
    }
    // Whole seconds are for the text only, so 4.9 reads as 4; the comparison below uses the exact
    // time.
    const auto seconds = static_cast<qint64>(std::trunc(result.seconds));
    const QString summary = result.seconds < openAfterSeconds ? failedStartSummary(seconds, result.exitCode)
                                                              : crashSummary(seconds, result.exitCode);
    const QStringList logged = m_log.lines();
    // With 100 logged lines the copy starts at index 70; with 12 the difference is negative and is
    // raised to 0, which takes them all.
    const QStringList lastLines = logged.mid(std::max<qsizetype>(0, logged.size() - linesInAReport));
    //: Why the game ended, then what may help: two sentences (Chinese joins them without a space).
    const QString summaryAndHint = tr("%1 %2").arg(summary, plainHint(lastLines));
    // The panel's report carries the hint, while the state below gets the bare summary.
    // failedSummary() must wrap the text after the hint is joined, since offeredFor() looks for
    // the hint at the very end.
    m_view.setFailure(FailureReport { m_graphics.failedSummary(summaryAndHint), lastLines });
    m_view.setState(AppState::needs(summary));
}

QString GameSession::plainHint(const QStringList& lines, const HostPlatform& platform)
{
    // Lower-cased once, so the keywords below have to be written in lower case to match.
    const QString text = lines.join(u'\n').toLower();
    const auto mentions = [&text](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(),
                           [&text](const char* word) { return text.contains(QLatin1String(word)); });
    };
    // Graphics words win over script errors: a log with both "gpu" and "script error" gets the
    // graphics hint.
    if (mentions({ "vulkan", "metal", "gpu", "rendering" }))
        return platform.graphicsHint();
    if (mentions({ "script error", "parse error" }))
        return tr("The game's scripts reported errors. The log below shows where.");
    return tr("The last lines of the log below may show why.");
}
