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
    return QStringLiteral("The game closed after %1 second%2 (exit code %3), so it did not start properly.")
        .arg(seconds)
        .arg(seconds == 1 ? QString() : QStringLiteral("s"))
        .arg(exitCode);
}

QString crashSummary(qint64 seconds, int exitCode)
{
    return QStringLiteral("The game stopped unexpectedly after %1 seconds (exit code %2).").arg(seconds).arg(exitCode);
}

} // namespace

GameSession::GameSession(ViewState& view, RunReports& reports, LogStore& log, Desktop& desktop, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_reports(reports)
    , m_log(log)
    , m_desktop(desktop)
{ }

QCoro::Task<> GameSession::play(ReadyGame game, QStringList arguments, CancelToken cancel)
{
    m_view.beginStep(AppState::starting(), QStringLiteral("Starting the game…"));
    m_reports.tell(QStringLiteral("Starting: Godot ") + arguments.join(u' '));
    const QPointer<GameSession> self(this);
    const std::function<void()> showOpen = [self] {
        if (self && self->m_view.state().is(AppState::Kind::starting)) {
            self->m_view.setState(AppState::playing());
            self->m_view.setStepText(QStringLiteral("The game is open"));
        }
    };
    const LineBatchCallback toLog = m_reports.output();
    PlayResult result;
    try {
        result = co_await m_runner.play(game.engine, arguments, toLog, showOpen, cancel);
    } catch (const PlatformError& failure) {
        m_view.setState(AppState::needs(QStringLiteral("Could not start the engine: ") + failure.description));
        co_return;
    }
    co_await QCoro::sleepFor(graceAfterTheEnd);
    if (self)
        self->judgeEnd(result);
}

void GameSession::offerForceStop()
{
    const int answer = m_desktop.showAlert({ QStringLiteral("The game is not responding"),
                                             QStringLiteral("Force it to stop? Unsaved progress may be lost."),
                                             { QStringLiteral("Force Stop"), QStringLiteral("Wait") } });
    if (answer == 0)
        m_runner.forceStop();
}

void GameSession::judgeEnd(const PlayResult& result)
{
    qCDebug(lcModel) << "game ended: exit code" << result.exitCode << "after" << result.seconds << "s, stopped"
                     << result.stoppedByUser;
    if (result.stoppedByUser) {
        m_reports.tell(QStringLiteral("Game stopped"));
        DiskState::refresh(m_view);
        return;
    }
    // A game still running this long counts as open; one that ends sooner did not start properly.
    const double openAfterSeconds = std::chrono::duration<double>(RunTimings::current().stayedOpenAfter).count();
    if (result.seconds >= openAfterSeconds && result.exitCode == 0) {
        m_reports.tell(QStringLiteral("Game closed normally"));
        DiskState::refresh(m_view);
        return;
    }
    const auto seconds = static_cast<qint64>(std::trunc(result.seconds));
    const QString summary = result.seconds < openAfterSeconds ? failedStartSummary(seconds, result.exitCode)
                                                              : crashSummary(seconds, result.exitCode);
    const QStringList logged = m_log.lines();
    const QStringList lastLines = logged.mid(std::max<qsizetype>(0, logged.size() - linesInAReport));
    m_view.setFailure(FailureReport { summary + u' ' + plainHint(lastLines), lastLines });
    m_view.setState(AppState::needs(summary));
}

QString GameSession::plainHint(const QStringList& lines, const HostPlatform& platform)
{
    const QString text = lines.join(u'\n').toLower();
    const auto mentions = [&text](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(),
                           [&text](const char* word) { return text.contains(QLatin1String(word)); });
    };
    if (mentions({ "vulkan", "metal", "gpu", "rendering" }))
        return platform.graphicsHint();
    if (mentions({ "script error", "parse error" }))
        return QStringLiteral("The game's scripts reported errors. The log below shows where.");
    return QStringLiteral("The last lines of the log below may show why.");
}
