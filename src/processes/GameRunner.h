#pragma once

#include "base/Callbacks.h"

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
    bool stoppedByUser = false;
};

// Runs the engine: once headless to import the project, then to play it. An import that a stop does not end within
// StopTimings is killed; a game is killed only when the user forces it.
class GameRunner : public QObject
{
    Q_OBJECT
public:
    explicit GameRunner(QObject* parent = nullptr);
    ~GameRunner() override;

    QCoro::Task<int> runImport(QString engine, QString project, LineCallback onLines);
    QCoro::Task<PlayResult> play(QString engine, QStringList arguments, LineCallback onLine,
                                 std::function<void()> onStayedOpen);
    // Marks the run as stopped by the user and asks a running engine to terminate; does not wait.
    void stop();
    // Whether the engine still runs StopTimings' offer time or more after the run's first stop.
    bool stopIgnored() const;
    // Marks the run as stopped by the user and kills the engine with the programs it started.
    void forceStop();

    bool userStopped() const { return m_userStopped; }
    bool isRunning() const;

private:
    enum class IgnoredStop { wait, kill };

    QCoro::Task<int> runAsCurrent(ManagedProcess& process, IgnoredStop ignoredStop);
    void killCurrent();

    ManagedProcess* m_current = nullptr;
    bool m_userStopped = false;
    IgnoredStop m_ignoredStop = IgnoredStop::wait;
    // Since the current run's first stop; invalid before it.
    QElapsedTimer m_sinceStop;
    QTimer m_killAfterStop;
};
