#pragma once

#include "processes/Callbacks.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <functional>

class ManagedProcess;

struct PlayResult
{
    int exitCode = 0;
    double seconds = 0;
    bool stoppedByUser = false;
};

// Runs the engine: once headless to import the project, then to play it.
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

    bool userStopped() const { return m_userStopped; }
    bool isRunning() const;

private:
    QCoro::Task<int> runAsCurrent(ManagedProcess& process);

    ManagedProcess* m_current = nullptr;
    bool m_userStopped = false;
};
