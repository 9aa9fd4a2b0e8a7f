#include "processes/GameRunner.h"

#include "base/LogCategories.h"
#include "processes/ManagedProcess.h"
#include "processes/RunTimings.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <chrono>

GameRunner::GameRunner(QObject* parent)
    : QObject(parent)
{
    m_killAfterStop.setSingleShot(true);
    connect(&m_killAfterStop, &QTimer::timeout, this, &GameRunner::killCurrent);
}

GameRunner::~GameRunner()
{
    // The run's engine would otherwise outlive its runner; it is asked to end, never killed, also when the launcher
    // quits.
    if (m_current)
        m_current->terminate();
}

QCoro::Task<int> GameRunner::runImport(QString engine, QString project, LineBatchCallback onLines, CancelToken cancel)
{
    const QStringList arguments { "--headless", "--import", "--path", project, "--quit" };
    ManagedProcess process(engine, arguments, std::move(onLines));
    // An import holds no player data, so one that ignores the terminate signal may be killed.
    co_return co_await runAsCurrent(process, IgnoredStop::kill, cancel);
}

QCoro::Task<PlayResult> GameRunner::play(QString engine, QStringList arguments, LineBatchCallback onLines,
                                         std::function<void()> onStayedOpen, CancelToken cancel)
{
    // A game still running this long after its start has opened its window.
    const std::chrono::milliseconds stayedOpenAfter = RunTimings::current().stayedOpenAfter;
    ManagedProcess process(engine, arguments, std::move(onLines));
    QElapsedTimer clock;
    clock.start();
    // Lives in this frame, so it is cancelled however the run ends.
    QTimer watcher;
    watcher.setSingleShot(true);
    watcher.setTimerType(Qt::PreciseTimer);
    connect(&watcher, &QTimer::timeout, &watcher, [&] {
        // Timers may still fire a little early; a game that closes before the time has not stayed open.
        const auto remaining = stayedOpenAfter - std::chrono::nanoseconds(clock.nsecsElapsed());
        if (remaining > std::chrono::nanoseconds::zero())
            watcher.start(std::chrono::ceil<std::chrono::milliseconds>(remaining));
        else if (process.isRunning())
            onStayedOpen();
    });
    connect(&process, &ManagedProcess::ended, &watcher, &QTimer::stop);
    watcher.start(stayedOpenAfter);
    const QPointer<GameRunner> self(this);
    const int status = co_await runAsCurrent(process, IgnoredStop::wait, cancel);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // A runner destroyed during the run has terminated the engine itself.
    co_return PlayResult { status, seconds, !self || cancel.isCancelled() };
}

bool GameRunner::stopIgnored() const
{
    return m_current && m_sinceStop.isValid()
        && std::chrono::milliseconds(m_sinceStop.elapsed()) >= RunTimings::current().forceOfferAfter;
}

void GameRunner::forceStop()
{
    killCurrent();
}

void GameRunner::stopCurrent()
{
    qCDebug(lcProcesses) << "cancel reaches the engine; terminating its group";
    m_sinceStop.start();
    if (m_ignoredStop == IgnoredStop::kill)
        m_killAfterStop.start(RunTimings::current().importKillAfter);
    m_current->terminate();
}

void GameRunner::killCurrent()
{
    if (!m_current)
        return;
    qCDebug(lcProcesses) << "killing the engine's group";
    m_current->kill();
}

bool GameRunner::isRunning() const
{
    return m_current != nullptr;
}

// `process` lives in the caller's frame, which awaits this one to its end.
QCoro::Task<int> GameRunner::runAsCurrent(ManagedProcess& process, IgnoredStop ignoredStop, CancelToken cancel)
{
    cancel.throwIfCancelled();
    m_current = &process;
    m_ignoredStop = ignoredStop;
    m_sinceStop.invalidate();
    // Cleared on every way out, before the caller sees the status or the error.
    const auto clearCurrent = qScopeGuard([self = QPointer<GameRunner>(this)] {
        if (self) {
            self->m_current = nullptr;
            self->m_killAfterStop.stop();
        }
    });
    // Tied to the process, which lives until the run has ended.
    cancel.onCancel(&process, [self = QPointer<GameRunner>(this)] {
        if (self && self->m_current)
            self->stopCurrent();
    });
    co_return co_await process.run();
}
