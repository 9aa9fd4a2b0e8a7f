#pragma once

#include "base/CancelToken.h"
#include "processes/LineBatch.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class ManagedProcess;

struct PlayResult
{
    int exitCode = 0;
    double seconds = 0;
    // The run's token was tripped.
    bool stoppedByUser = false;
};

// Runs the engine: once headless to import the project, then to play it. A tripped token asks the engine's group to
// terminate; an import that does not end within RunTimings is then killed, a game only when the user forces it.
// The engine's output goes to `onLines`, the complete lines of each read at once.
// Both throw Cancelled, without starting the engine, when the token is already tripped, and PlatformError when the
// engine cannot start.
class GameRunner : public QObject
{
    Q_OBJECT
public:
    explicit GameRunner(QObject* parent = nullptr);
    ~GameRunner() override;

    QCoro::Task<int> runImport(QString engine, QString project, LineBatchCallback onLines, CancelToken cancel);
    // `onStayedOpen` is called once the game has run for RunTimings' open time.
    QCoro::Task<PlayResult> play(QString engine, QStringList arguments, LineBatchCallback onLines,
                                 std::function<void()> onStayedOpen, CancelToken cancel);
    // Whether the engine still runs RunTimings' offer time or more after the run's token was tripped.
    bool stopIgnored() const;
    // Kills the engine with the programs it started.
    void forceStop();

    bool isRunning() const;

private:
    enum class IgnoredStop { wait, kill };

    QCoro::Task<int> runAsCurrent(ManagedProcess& process, IgnoredStop ignoredStop, CancelToken cancel);
    void stopCurrent();
    void killCurrent();

    ManagedProcess* m_current = nullptr;
    IgnoredStop m_ignoredStop = IgnoredStop::wait;
    // Since the current run's token was tripped; invalid before it.
    QElapsedTimer m_sinceStop;
    QTimer m_killAfterStop;
};
